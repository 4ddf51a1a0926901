// SAHPA's competition settings dialog and wizard page (see CompetitionPropertiesFormSAHPA.h).
#include "CompetitionPropertiesFormSAHPA.h"

#include "ui_CompetitionPropertiesFormSAHPA.h"
#include "ui_WizardCompetitionFormSAHPA.h"

#include <FormulaDialogs.h>
#include <FormulaTools.h>
#include <modFormulaMain.h>

#include <Automation/Error.h>
#include <Automation/Format.h>
#include <CLanguage.h>
#include <modTools.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace SAHPA {

namespace {

using FormulaDialogs::Control;

// The formula edition the SAHPA windows always write.
constexpr int32_t kVersion = 1;


class SahpaParameterPanel : public FormulaForms::ICompetitionPanel {
public:
    SahpaParameterPanel(QDialog* form, const QString& parameter, const std::function<void()>& showMaker,
                        Automation::IMessageBox* box)
        : m_box(Control<QLineEdit>(form, "txtParameter_0")),
          m_equalScore(Control<QCheckBox>(form, "chkPilotsEqualScore"))
    {
        modTools::ShortCompetitionParameter p;
        modTools::SplitCompetitionParameter(parameter, p);
        const CLanguage& language = modMain::AppLanguage();
        language.LoadResStrings(form);
        const QString section = form->objectName();
        m_miles = FormulaDialogs::ShowsMiles();
        Control<QLabel>(form, "lblDistanceUnitMin")
            ->setText(language.LoadString(section, m_miles ? QStringLiteral("lblDistanceUnitMin2")
                                                           : QStringLiteral("lblDistanceUnitMin1")));
        // Whatever was stored, the formula is scored from 1.0 in the unit shown.
        m_box->setText(Automation::Format(Automation::Variant(1.0), QStringLiteral("0.0")));
        m_equalScore->setChecked(p.PilotsEqualScore == 1);
        Control<QLabel>(form, "lblVersion")
            ->setText(language.LoadString(section, QStringLiteral("lblVersion")) + QLatin1Char(' ') + ModuleVersion());
        QObject::connect(Control<QAbstractButton>(form, "cravapk"), &QAbstractButton::clicked, form,
                         [showMaker, box] { FormulaDialogs::Guarded(box, showMaker); });
    }

    bool Check(Automation::IMessageBox*) const override { return true; }

    QString Parameter() const override
    {
        modTools::ShortCompetitionParameter p;
        const double shown = modTools::ParseDecimal(m_box->text());
        p.MinimumDistance = m_miles ? shown / FormulaDialogs::kMilesPerKilometre : shown;
        p.PilotsEqualScore = m_equalScore->isChecked() ? 1 : 0;
        p.Version = kVersion;
        return modTools::JoinCompetitionParameter(p);
    }

private:
    QLineEdit* m_box;
    QCheckBox* m_equalScore;
    bool m_miles = false;
};

} // namespace

QString ModuleVersion()
{
    return QStringLiteral("%1.%2.%3").arg(VX_MODULE_VERSION_MAJOR).arg(VX_MODULE_VERSION_MINOR).arg(VX_MODULE_VERSION_PATCH);
}

std::unique_ptr<QDialog> CompetitionPropertiesForm::NewDialog() const
{
    return FormulaForms::MakeDialog<Ui::CompetitionPropertiesFormSAHPA>();
}

std::unique_ptr<FormulaForms::ICompetitionPanel> CompetitionPropertiesForm::LoadPanel(QDialog* dialog,
                                                                                     const QString& parameter) const
{
    return std::make_unique<SahpaParameterPanel>(dialog, parameter, m_showMaker, m_main.MessageBox());
}

std::unique_ptr<QDialog> WizardCompetitionForm::NewDialog() const
{
    return FormulaForms::MakeDialog<Ui::WizardCompetitionFormSAHPA>();
}

std::unique_ptr<FormulaForms::ICompetitionPanel> WizardCompetitionForm::LoadPanel(QDialog* dialog,
                                                                                 const QString& parameter) const
{
    return std::make_unique<SahpaParameterPanel>(dialog, parameter, m_showMaker, m_main.MessageBox());
}

} // namespace SAHPA
