#include "CompetitionForm.h"

#include "ui_CompetitionForm.h"

#include "MeetDirForm.h"
#include "PilotConfigForm.h"

#include <CDatabase.h>
#include <FileChooser.h>
#include <IParentForm.h>
#include <modMain.h>
#include <modTools.h>
#include <modToolsGui.h>

#include <CIntelliText.h>

#include <IVXFormula.h>
#include <IVXFormulaCompProperties.h>

#include <Automation/UserInterface.h>

#include <QSignalBlocker>

CompetitionForm::CompetitionForm(QWidget* parent)
    : CRecordForm(parent), m_ui(std::make_unique<Ui::CompetitionForm>())
{
    m_ui->setupUi(this);
    ConnectStandardButtons();
    // The header is one record with no list to move through: Ctrl+arrow stays a word jump.
    setKeyPreview(false);
    // OK marks the tasks before the save and refreshes the window after it.
    disconnect(m_ui->cmdOK, nullptr, this, nullptr);
    const auto wire = [this](QAbstractButton* button, const char* handler, void (CompetitionForm::*work)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler, work] { Guarded(QLatin1String(handler), [this, work] { (this->*work)(); }); });
    };
    wire(m_ui->cmdOK, "cmdOK_Click", &CompetitionForm::cmdOK_Click);
    wire(m_ui->cmdFormulaSettings, "cmdFormulaSettings_Click", &CompetitionForm::cmdFormulaSettings_Click);
    wire(m_ui->cmdMeetDir, "cmdMeetDir_Click", &CompetitionForm::cmdMeetDir_Click);
    wire(m_ui->cmdPilotConfig, "cmdPilotConfig_Click", &CompetitionForm::cmdPilotConfig_Click);
    wire(m_ui->cmdBrowse, "cmdBrowse_Click", &CompetitionForm::cmdBrowse_Click);
    connect(m_ui->chkFinished, &QCheckBox::toggled, this,
            [this] { Guarded(QStringLiteral("chkFinished_Click"), [this] { chkFinished_Click(); }); });
    connect(m_ui->cboFormula, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(QStringLiteral("cboFormula_Click"), [this] { cboFormula_Click(); }); });
}

CompetitionForm::~CompetitionForm() = default;

bool CompetitionForm::FormLoad()
{
    m_lastFormulaIndex = -1;
    m_detail.setPrimaryKey(1);
    m_detail.setFocusFirstControl(QStringLiteral("txtName"));
    // The pilot configuration's attribute boxes list the attributes through this form's binder.
    if (!m_detail.Form_Load({QStringLiteral("lvwAttribute")}))
        return false;
    {
        // A list's first entry would choose itself; the stored formula is chosen by the fill below.
        const QSignalBlocker quiet(m_ui->cboFormula);
        for (const std::shared_ptr<IVXFormula>& formula : modMain::Formulas)
            m_ui->cboFormula->addItem(formula->FormulaName(), QVariant(int(formula->FormulaID())));
        m_ui->cboFormula->setCurrentIndex(-1);
    }
    m_detail.FormBinder()->FillControl(m_ui->cboFormula, 0);
    // A formula that is not installed is shown as none chosen. Its identifier and parameters stay
    // as stored until the user chooses an installed formula: the binder would store 0 instead.
    m_formulaTag = m_ui->cboFormula->property("Tag").toString();
    FormulaChosen(m_ui->cboFormula->currentIndex() >= 0);
    m_ui->lblDBVersionValue->setText(QString::number(m_detail.Database()->DBVersionFile()));
    m_parameterAtLoad = m_ui->txtFormulaSettings->text();
    m_formulaAtLoad = ChosenFormulaID();
    // The settings shown are the formula's own row of them (or its defaults where the file holds
    // none), which the record's copy may lag behind: they are what the record holds as the form
    // shows it, so that only what the director changes counts as a change.
    if (m_ui->cboFormula->currentIndex() >= 0)
        m_detail.DataObject()->Fields(QStringLiteral("forParameter"))->setValue(Automation::Variant(m_parameterAtLoad));
    for (QLineEdit* box : {m_ui->txtName, m_ui->txtLocation, m_ui->txtSponsorGraphic})
        (new CIntelliText(this))->setTextBox(box);
    return true;
}

void CompetitionForm::FormulaChosen(bool chosen)
{
    m_ui->cboFormula->setProperty("Tag", chosen ? m_formulaTag : QString());
    m_ui->txtFormulaSettings->setProperty(
        "Tag", chosen ? QStringLiteral("Data=doCompetition,forParameter") : QString());
    m_ui->cmdFormulaSettings->setEnabled(chosen);
}

std::shared_ptr<IVXFormula> CompetitionForm::ChosenFormula() const
{
    const QString key = QString::number(ChosenFormulaID());
    return m_ui->cboFormula->currentIndex() >= 0 && modMain::Formulas.Exists(key) ? modMain::Formulas.Item(key)
                                                                                    : nullptr;
}

int32_t CompetitionForm::ChosenFormulaID() const
{
    return m_ui->cboFormula->currentIndex() < 0 ? 0 : m_ui->cboFormula->currentData().toInt();
}

int32_t CompetitionForm::ChosenFAIClass() const
{
    return m_ui->cboFAIClass->currentIndex() < 0 ? 0 : m_ui->cboFAIClass->currentData().toInt();
}

void CompetitionForm::cboFormula_Click()
{
    const int index = m_ui->cboFormula->currentIndex();
    if (index < 0 || index == m_lastFormulaIndex)
        return;
    if (!m_formulaTag.isEmpty())
        FormulaChosen(true);
    const int32_t id = ChosenFormulaID();
    QString parameter = m_detail.Database()->CompetitionFormulaParameter(id);
    if (parameter.isEmpty()) {
        if (const std::shared_ptr<IVXFormula> formula = ChosenFormula())
            parameter = formula->DefaultCompetitionParameter(ChosenFAIClass());
    }
    m_ui->txtFormulaSettings->setText(parameter);
    m_lastFormulaIndex = index;
}

void CompetitionForm::cmdFormulaSettings_Click()
{
    const std::shared_ptr<IVXFormula> formula = ChosenFormula();
    if (!formula)
        return;
    const std::shared_ptr<IVXFormulaCompProperties> dialog = formula->CompetitionPropertiesForm();
    // A plug-in without a parameter dialog has nothing to show.
    if (!dialog)
        return;
    dialog->setFAIClass(ChosenFAIClass());
    dialog->setFormulaParameter(m_ui->txtFormulaSettings->text());
    dialog->setInputEnabled(!m_ui->chkFinished->isChecked());
    dialog->Show();
    const QString parameter = dialog->FormulaParameter();
    if (!parameter.isEmpty())
        m_ui->txtFormulaSettings->setText(parameter);
}

bool CompetitionForm::Check()
{
    if (m_ui->dtpFrom->date() > m_ui->dtpTo->date()) {
        Refuse(modMain::AppLanguage->BuildMessage(QStringLiteral("MessageCompetitionWrongDateRange")), m_ui->dtpFrom);
        return false;
    }
    const QString graphic = m_ui->txtSponsorGraphic->text();
    if (!graphic.isEmpty() && !modTools::FileExists(graphic)) {
        Refuse(modMain::AppLanguage->BuildMessage(QStringLiteral("MessageCompetitionGraphicNotFound"),
                                                  Automation::Variant(graphic)),
               m_ui->txtSponsorGraphic);
        return false;
    }
    if (m_ui->txtName->text().isEmpty()) {
        Refuse(modMain::AppLanguage->BuildMessage(QStringLiteral("MessageCompetitionNameMissing")), m_ui->txtName);
        return false;
    }
    return true;
}

void CompetitionForm::Refuse(const QString& message, QWidget* focus)
{
    modMain::AppBusyCursor().SetBusy(false);
    modMain::AppMessageBox().MsgBox(message, Automation::vbExclamation);
    focus->setFocus();
}

void CompetitionForm::cmdOK_Click()
{
    // OK writes the tasks' marks before the record: on a file this copy may not write, the
    // save's refusal comes first and nothing is marked.
    if (!m_detail.ClosesUnchanged()
        && modTools::RefuseChanging(*m_detail.Database(), QStringLiteral("MessageRecordNotSaved")))
        return;
    if (m_ui->txtFormulaSettings->text() != m_parameterAtLoad || ChosenFormulaID() != m_formulaAtLoad)
        m_detail.Database()->SetTaskRecomputingFlag(0);
    m_detail.cmdOK_Click();
    if (IParentForm* parent = m_detail.ParentForm()) {
        parent->SetCaption();
        parent->FillCompetitionValues();
        parent->FillReportMenu();
    }
}

template <typename Dialog>
void CompetitionForm::ShowSubDialog()
{
    Dialog dialog(this);
    dialog.setFormBinder(m_detail.FormBinder());
    dialog.setParentForm(this);
    dialog.setInputEnabled(!m_ui->chkFinished->isChecked());
    dialog.Show();
}

void CompetitionForm::cmdMeetDir_Click()
{
    ShowSubDialog<MeetDirForm>();
}

void CompetitionForm::cmdPilotConfig_Click()
{
    ShowSubDialog<PilotConfigForm>();
}

void CompetitionForm::chkFinished_Click()
{
    if (!m_ui->chkFinished->isChecked()) {
        SetEditable();
        return;
    }
    if (!m_detail.Filling()) {
        const int answer = modMain::AppMessageBox().MsgBox(
            modMain::AppLanguage->BuildMessage(QStringLiteral("MessageCompetitionFinished")),
            Automation::vbInformation | Automation::vbOKCancel);
        if (answer == Automation::vbCancel) {
            // Unchecking runs the editable branch through the box's own handler.
            m_ui->chkFinished->setChecked(false);
            return;
        }
    }
    SetReadOnly();
}

void CompetitionForm::SetReadOnly()
{
    modTools::DisableControlsIfFinished(
        nullptr, this,
        {QStringLiteral("cmdCancel"), QStringLiteral("fraFinished"), QStringLiteral("chkFinished"),
         QStringLiteral("cmdMeetDir"), QStringLiteral("cmdPilotConfig"), QStringLiteral("cmdFormulaSettings"),
         QStringLiteral("fraFormula"), QStringLiteral("cmdOK"), QStringLiteral("cmdHelp")});
}

void CompetitionForm::SetEditable()
{
    for (QWidget* control : findChildren<QWidget*>())
        control->setEnabled(true);
    // "Settings..." has nothing to open while no installed formula is chosen.
    m_ui->cmdFormulaSettings->setEnabled(m_ui->cboFormula->currentIndex() >= 0);
}

void CompetitionForm::cmdBrowse_Click()
{
    CLanguage& language = *modMain::AppLanguage;
    // A graphic already typed or chosen is where the dialog starts, with that file chosen.
    const std::optional<QString> chosen = FileChooser().OpenFileName(
        this, language.LoadString(objectName(), QStringLiteral("lblBrowseSponsorGraphic")), m_ui->txtSponsorGraphic->text(),
        language.LoadString(objectName(), QStringLiteral("lblGraphicFilter")));
    if (chosen)
        m_ui->txtSponsorGraphic->setText(*chosen);
}
