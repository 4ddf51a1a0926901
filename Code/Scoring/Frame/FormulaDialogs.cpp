// What the formula plug-ins' dialogs share (see FormulaDialogs.h).
#include "FormulaDialogs.h"

#include "modFormulaMain.h"

#include <Automation/Error.h>
#include <Automation/Format.h>
#include <Automation/Variant.h>
#include <CLanguage.h>
#include <CSettings.h>
#include <modTools.h>
#include <modUnits.h>

#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>

namespace FormulaDialogs {

namespace {

// Works on a copy and leaves the caller's text untouched. NumberBox compares texts only through
// this form, so a box filled with "2,3" and later rewritten to "2.3" by CheckNumberBoxes still
// counts as unchanged.
QString CommasAsPoints(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char(','), QLatin1Char('.'));
    return result;
}

// Plain runs the automation numeric test on the text as it stands. Every other test goes to the
// program's decimal text test.
bool IsNumber(const QString& text, NumericTest test)
{
    if (test == NumericTest::Plain)
        return Automation::IsNumeric(Automation::Variant(text));
    return modTools::IsDecimalText(text);
}

} // namespace

bool ShowsMiles()
{
    return modMain::AppSettings().DistanceInMiles();
}

void PrepareDialog(QDialog* dialog)
{
    // Only the dialog, customize and title hints are set, so the frame has a title bar but no
    // close box or window menu.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setModal(true);
    // A fixed frame, as large as the texts of the language need.
    if (QLayout* layout = dialog->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ShowMessageText(Automation::IMessageBox* box, const QString& text)
{
    // Without a box, a Qt warning box is shown instead, with no parent and an empty title.
    if (box) {
        box->MsgBox(text, Automation::vbExclamation | Automation::vbOKOnly);
        return;
    }
    QMessageBox::warning(nullptr, QString(), text);
}

void ShowMessage(Automation::IMessageBox* box, const QString& strMessageID)
{
    ShowMessageText(box, modMain::AppLanguage().BuildMessage(strMessageID));
}

IVXWizard& RequireWizard(IVXWizard* wizard)
{
    if (!wizard)
        Automation::Raise(91, QStringLiteral("WizardCompetitionForm"),
                          QStringLiteral("Object variable or With block variable not set"));
    return *wizard;
}

void Guarded(Automation::IMessageBox* box, const std::function<void()>& body)
{
    // Only Automation errors and standard exceptions are caught: the first shows its description,
    // the second its what() text in the local 8-bit encoding. Anything else leaves the slot.
    try {
        body();
    } catch (const Automation::Error& error) {
        ShowMessageText(box, error.Description());
    } catch (const std::exception& error) {
        ShowMessageText(box, QString::fromLocal8Bit(error.what()));
    }
}

void NumberBox::Fill(QLineEdit* box, double stored, bool distanceInMiles)
{
    m_box = box;
    m_stored = stored;
    m_miles = distanceInMiles;
    // Conversion comes before formatting, so a stored 10 km shown in miles reads about 6.2 with
    // one decimal.
    const double shown = distanceInMiles ? modTools::KilometresToMiles(stored) : stored;
    box->setText(Automation::Format(Automation::Variant(shown), QStringLiteral("0.0")));
    // The text is read back from the box after setText and normalised, so StoredValue compares it
    // in the same form that CheckNumberBoxes leaves in the box.
    m_shown = CommasAsPoints(box->text());
}

double NumberBox::StoredValue() const
{
    if (CommasAsPoints(m_box->text()) == m_shown)
        return m_stored;
    // A changed miles box is converted back, so a typed 6.2 comes back as about 9.98 km, not 10.
    const double read = modTools::ParseDecimal(m_box->text());
    return m_miles ? modTools::MilesToKilometres(read) : read;
}

bool CheckNumberBoxes(const std::vector<QLineEdit*>& boxes, NumericTest test, const std::vector<LowerLimit>& limits,
                      Automation::IMessageBox* messageBox)
{
    // The lambda always gives false, so each check can return it directly.
    auto fail = [&](QLineEdit* box, const char* messageID) {
        ShowMessage(messageBox, QString::fromLatin1(messageID));
        box->setFocus();
        box->selectAll();
        return false;
    };
    for (QLineEdit* box : boxes) {
        // The rewrite stays in the box even when a later check fails.
        box->setText(CommasAsPoints(box->text()));
        if (box->text().trimmed().isEmpty())
            return fail(box, "MessageMissingInput");
        if (!IsNumber(box->text(), test))
            return fail(box, "MessageNumericRequired");
    }
    // Limits run only after every box has passed both tests, so ParseDecimal sees numeric text.
    // limit.box indexes boxes through at(), which throws for an index past the end.
    for (const LowerLimit& limit : limits) {
        QLineEdit* box = boxes.at(static_cast<size_t>(limit.box));
        // The minimum applies to the number as shown, so for a distance shown in miles it is a
        // minimum in miles.
        if (modTools::ParseDecimal(box->text()) < limit.minimum)
            return fail(box, limit.messageID);
    }
    return true;
}

} // namespace FormulaDialogs
