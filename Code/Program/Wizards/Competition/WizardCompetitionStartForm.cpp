// Page 1 of the competition wizard (see WizardCompetitionStartForm.h).
#include "WizardCompetitionStartForm.h"

#include "CWizardCompetition.h"
#include "ui_WizardCompetitionStartForm.h"

#include <modMain.h>
#include <modTools.h>

#include <IVXFormula.h>

#include <QDate>

WizardCompetitionStartForm::WizardCompetitionStartForm(CWizardCompetition& wizard, QWidget* parent)
    : CWizardBoundPageForm(wizard, parent), m_wizard(wizard), m_ui(std::make_unique<Ui::WizardCompetitionStartForm>())
{
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::First);
    modMain::AppLanguage->LoadResStrings(this);
    // The combo is filled before the binder's fill, so the formula the record holds can be
    // selected in it.
    FillFormulaCombo();
    m_binder.Init(this, m_wizard.CompetitionDataObject());
    m_binder.SetFormFieldSizes();
    m_binder.Fill(0);
    // After the fill: every showing proposes today for both dates.
    m_ui->dtpDateFrom->setDate(QDate::currentDate());
    m_ui->dtpDateTo->setDate(QDate::currentDate());
    // When the record names no formula, the first one in the collection is proposed, so the page
    // never opens with nothing chosen.
    if (m_ui->cboFormula->currentIndex() < 0 && m_ui->cboFormula->count() > 0)
        m_ui->cboFormula->setCurrentIndex(0);
    // The New command switched to the hourglass before the wizard started.
    modMain::AppBusyCursor().SetBusy(false);
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, [this] {
        BrowseInto(m_ui->txtSponsorGraphic, QStringLiteral("lblBrowseSponsorGraphic"), QStringLiteral("lblGraphicFilter"));
    });
}

WizardCompetitionStartForm::~WizardCompetitionStartForm() = default;

void WizardCompetitionStartForm::FillFormulaCombo()
{
    for (const std::shared_ptr<IVXFormula>& formula : m_wizard.FormulaCollection())
        m_ui->cboFormula->addItem(formula->FormulaName(), QVariant(int(formula->FormulaID())));
    // No item is chosen yet; either the binder or the constructor's fallback chooses one.
    m_ui->cboFormula->setCurrentIndex(-1);
}

bool WizardCompetitionStartForm::Check()
{
    // The binder's own checks come first; a later check only runs when every earlier one has
    // passed.
    if (!CWizardBoundPageForm::Check())
        return false;
    const int style = Automation::vbExclamation | Automation::vbOKOnly;
    if (m_ui->cboFormula->currentIndex() < 0) {
        ShowMessage(QStringLiteral("MessageCompetitionMissingFormula"), style);
        m_ui->cboFormula->setFocus();
        return false;
    }
    // Equal dates pass: a one-day competition has From equal to To.
    if (m_ui->dtpDateFrom->date() > m_ui->dtpDateTo->date()) {
        ShowMessage(QStringLiteral("MessageCompetitionWrongDateRange"), style);
        m_ui->dtpDateFrom->setFocus();
        return false;
    }
    const QString graphic = m_ui->txtSponsorGraphic->text();
    // An empty graphic path is allowed; only a path that was typed must name a file that exists.
    if (!graphic.isEmpty() && !modTools::FileExists(graphic)) {
        ShowMessage(QStringLiteral("MessageCompetitionGraphicNotFound"), style, Automation::Variant(graphic));
        m_ui->txtSponsorGraphic->setFocus();
        return false;
    }
    // The name has to be checked because page 7 proposes it as the file name.
    if (m_ui->txtName->text().isEmpty()) {
        ShowMessage(QStringLiteral("MessageCompetitionNameMissing"), style);
        m_ui->txtName->setFocus();
        return false;
    }
    return true;
}

void WizardCompetitionStartForm::Next()
{
    if (!Check())
        return;
    // The name is handed on as the file name proposal only after every check has passed. Save then
    // writes the controls into the competition record.
    m_wizard.setFileNameProposal(m_ui->txtName->text());
    m_binder.Save();
    Leave(enumWizardNext);
}

