// Page 5 of the competition wizard (see WizardCompetitionInputConfigForm.h).
#include "WizardCompetitionInputConfigForm.h"

#include "CWizardCompetition.h"
#include "ui_WizardCompetitionInputConfigForm.h"


WizardCompetitionInputConfigForm::WizardCompetitionInputConfigForm(CWizardCompetition& wizard, QWidget* parent)
    : CWizardBoundPageForm(wizard, parent), m_ui(std::make_unique<Ui::WizardCompetitionInputConfigForm>())
{
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::Middle);
    // Connected before the fill: the region follows the nation on every change, the fill's
    // included. The birthdate warning answers the director's click only, so it never comes
    // before the page with the box is on the screen.
    connect(m_ui->chkNation, &QCheckBox::toggled, this, [this] { Guarded([this] { chkNation_Click(); }); });
    connect(m_ui->chkBirthdate, &QCheckBox::toggled, this, [this] { Guarded([this] { chkBirthdate_Click(); }); });
    Bind(wizard.CompetitionDataObject());
}

WizardCompetitionInputConfigForm::~WizardCompetitionInputConfigForm() = default;

void WizardCompetitionInputConfigForm::chkNation_Click()
{
    if (m_ui->chkNation->isChecked()) {
        m_ui->chkRegion->setEnabled(true);
        return;
    }
    m_ui->chkRegion->setChecked(false);
    m_ui->chkRegion->setEnabled(false);
}

void WizardCompetitionInputConfigForm::chkBirthdate_Click()
{
    if (!m_ui->chkBirthdate->isChecked() && isVisible())
        ShowMessage(QStringLiteral("MessageWarningBirthdate"), Automation::vbExclamation | Automation::vbOKOnly);
}

