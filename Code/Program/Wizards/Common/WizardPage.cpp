// The page protocol of the program's wizards (see WizardPage.h).
#include "WizardPage.h"

#include <FormControls.h>

#include <FileChooser.h>
#include <modMain.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>

// The page has no close box or system menu, so it can only be left through its buttons or Escape,
// and Escape goes to reject.
CWizardPageForm::CWizardPageForm(IVXWizard& wizard, QWidget* parent) : QDialog(parent), m_wizardBase(wizard)
{
    // No close box and no system menu: the page is left through its buttons alone.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
}

CWizardPageForm::~CWizardPageForm() = default;

void CWizardPageForm::RaiseFailure()
{
    if (m_failure) {
        std::exception_ptr failure = m_failure;
        // The stored error is cleared before it is rethrown, so a second call raises nothing.
        m_failure = nullptr;
        std::rethrow_exception(failure);
    }
}

QAbstractButton* CWizardPageForm::Button(const char* name) const
{
    // The lookup is by object name among all descendants. SetupButtons fetches all four names, so
    // a design that lacks one fails during setup, not on a click.
    auto* button = findChild<QAbstractButton*>(QLatin1String(name));
    if (!button)
        Automation::Raise(Automation::vbObjectError + 1, QStringLiteral("Vexal.") + objectName(),
                          QStringLiteral("The page has no button %1").arg(QLatin1String(name)));
    return button;
}

void CWizardPageForm::SetupButtons(enumPagePlace place)
{
    QAbstractButton* next = Button("cmdNext");
    QAbstractButton* back = Button("cmdBack");
    QAbstractButton* finish = Button("cmdFinish");
    QAbstractButton* cancel = Button("cmdCancel");
    // On the First page Back is off, Next on and Finish off. On a Middle page Back and Next are
    // on. On the Last page Back and Finish are on and Next is off.
    back->setEnabled(place != enumPagePlace::First);
    next->setEnabled(place != enumPagePlace::Last);
    finish->setEnabled(place == enumPagePlace::Last);
    // Auto-default is turned off on every button, so Enter triggers only the single default chosen
    // below and not whichever push button has the focus.
    for (QAbstractButton* button : {next, back, finish, cancel})
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    if (auto* push = qobject_cast<QPushButton*>(place == enumPagePlace::Last ? finish : next))
        push->setDefault(true);
    // Next, Back and Finish run through Guarded, so an exception in them closes the page instead
    // of escaping into the event loop. Cancel goes to reject, which asks the wizard first.
    connect(next, &QAbstractButton::clicked, this, [this] { Guarded([this] { Next(); }); });
    connect(back, &QAbstractButton::clicked, this, [this] { Guarded([this] { Back(); }); });
    connect(finish, &QAbstractButton::clicked, this, [this] { Guarded([this] { Finish(); }); });
    connect(cancel, &QAbstractButton::clicked, this, &CWizardPageForm::reject);
}

void CWizardPageForm::Leave(enumWizardState state)
{
    // State is set before done, so the wizard reads the new State as soon as exec returns in Show.
    m_wizardBase.setState(state);
    QDialog::done(QDialog::Accepted);
}

void CWizardPageForm::Guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        // The page closes without a State of its own; Show raises the error to the wizard's run.
        m_failure = std::current_exception();
        // QDialog::done is called directly rather than reject, which skips the cancel question and
        // leaves State as it was.
        QDialog::done(QDialog::Rejected);
    }
}

int CWizardPageForm::ShowMessage(const QString& id, int style, const std::optional<Automation::Variant>& param1)
{
    return modMain::AppMessageBox().MsgBox(modMain::AppLanguage->BuildMessage(id, param1), style);
}

QString CWizardPageForm::ControlName(const QString& control) const
{
    return modMain::AppLanguage->LoadControlName(objectName(), control);
}

bool CWizardPageForm::CheckBoundControls(CDAOFormBinder& binder)
{
    // The busy pointer is reset on both paths, by the catch before the rethrow and after the call
    // otherwise. When the code is not OK, control receives the offending widget.
    Automation::IBusyCursor& pointer = modMain::AppBusyCursor();
    pointer.SetBusy(true);
    QWidget* control = nullptr;
    int32_t code = enumCheckOK;
    try {
        code = binder.CheckTypesAndRequired(control);
    } catch (...) {
        pointer.SetBusy(false);
        throw;
    }
    pointer.SetBusy(false);
    if (code == enumCheckOK)
        return true;
    // With no offending control, the message gets an empty name.
    const QString name = control ? ControlName(control->objectName()) : QString();
    ShowMessage(code == enumCheckMissing ? QStringLiteral("MessageMissingValue") : QStringLiteral("MessageInvalidValue"),
                Automation::vbExclamation | Automation::vbOKOnly, Automation::Variant(name));
    return false;
}

void CWizardPageForm::BrowseInto(QLineEdit* box, const QString& titleKey, const QString& filterKey)
{
    const CLanguage& language = *modMain::AppLanguage;
    std::optional<QString> chosen;
    try {
        chosen = FileChooser().OpenFileName(this, language.LoadString(objectName(), titleKey), box->text(),
                                            language.LoadString(objectName(), filterKey));
    } catch (...) {
        // An exception from the chooser is swallowed, and so is a nullopt result, so the box keeps
        // its text in both cases.
        return;
    }
    if (chosen)
        box->setText(*chosen);
}

QStringList CWizardPageForm::InputState() const
{
    QStringList state;
    // Entries follow the findChildren order, so two snapshots of an unchanged page compare entry
    // by entry. A combo box gives index and text, such as "2;Open"; a list of three items with
    // only the second selected gives "010". Only checkable buttons count.
    for (const QWidget* control : findChildren<QWidget*>()) {
        if (const auto* box = qobject_cast<const QLineEdit*>(control))
            state << box->text();
        else if (const auto* area = qobject_cast<const QPlainTextEdit*>(control))
            state << area->toPlainText();
        else if (const auto* list = qobject_cast<const QComboBox*>(control))
            state << QString::number(list->currentIndex()) + QLatin1Char(';') + list->currentText();
        else if (const auto* date = qobject_cast<const QDateTimeEdit*>(control))
            state << date->dateTime().toString(Qt::ISODate);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && button->isCheckable())
            state << QString::number(button->isChecked());
        else if (const auto* items = qobject_cast<const QListWidget*>(control)) {
            QString selected;
            for (int i = 0; i < items->count(); ++i)
                selected += items->item(i)->isSelected() ? QLatin1Char('1') : QLatin1Char('0');
            state << selected;
        }
    }
    return state;
}

void CWizardPageForm::showEvent(QShowEvent* event)
{
    // Alt+N, Alt+F and the others are the wizard's own, whatever a field's label is called.
    QList<QAbstractButton*> buttons;
    // Unlike Button, a missing name here adds a null entry instead of raising.
    for (const char* name : {"cmdBack", "cmdNext", "cmdFinish", "cmdCancel"})
        buttons << findChild<QAbstractButton*>(QLatin1String(name));
    KeepAccessKeys(this, buttons);
    QDialog::showEvent(event);
    // The page as its load left it: what the user changes from here would be lost by Cancel.
    if (!m_shownState)
        m_shownState = InputState();
}

bool CWizardPageForm::PageChanged() const
{
    // This is false before the first show, since no snapshot exists yet.
    return m_shownState && *m_shownState != InputState();
}

void CWizardPageForm::reject()
{
    // When the wizard refuses, the page stays open and State is untouched.
    if (!m_wizardBase.ConfirmCancel(PageChanged()))
        return;
    // State is set before the dialog closes, so the driver's loop ends once Show returns.
    m_wizardBase.setState(enumWizardCancel);
    QDialog::reject();
}

void CWizardBoundPageForm::Bind(const VXDatabase::CDataObjectPtr& record, const QList<Dao::Recordset>& lists)
{
    modMain::AppLanguage->LoadResStrings(this);
    m_binder.Init(this, record, lists);
    m_binder.SetFormFieldSizes();
    // Bind runs in the page's constructor, before showEvent, so the first snapshot already holds
    // the record's values and PageChanged reports only the user's edits.
    m_binder.Fill(0);
}

void CWizardBoundPageForm::Next()
{
    // A failed check keeps the page open and the record unsaved. Back saves without checking, so
    // half-typed values survive a return to the previous page.
    if (!Check())
        return;
    m_binder.Save();
    Leave(enumWizardNext);
}

void CWizardBoundPageForm::Back()
{
    m_binder.Save();
    Leave(enumWizardPrevious);
}

void ShowWizardPage(IVXFormulaCompWizard& page, IVXWizard& wizard, const QString& captionSection, int16_t pageCount,
                    int16_t& pageNumber, const int32_t& state)
{
    // The wizard is set first because setting the caption makes the page window. For example, page
    // 3 of 7 with the stem "New competition" becomes "New competition 3/7".
    page.setWizard(&wizard);
    page.setCaption(modMain::AppLanguage->LoadString(captionSection, QStringLiteral("frmCaption")) + QLatin1Char(' ')
                    + QString::number(pageNumber) + QLatin1Char('/') + QString::number(pageCount));
    page.Show();
    // The number stays within 1..pageCount, so Next on the last page or Back on the first leaves
    // it as it is. An error raised by Show skips this step entirely.
    if (state == enumWizardNext && pageNumber < pageCount)
        ++pageNumber;
    else if (state == enumWizardPrevious && pageNumber > 1)
        --pageNumber;
}
