#include "PilotResultScoreForm.h"

#include "ResultFormTools.h"

#include "ui_PilotResultScoreForm.h"

#include <modMain.h>
#include <modToolsGui.h>

#include <CDatabase.h>
#include <CIntelliText.h>
#include <ResultRules.h>

#include <modTools.h>

#include <Automation/Variant.h>

namespace {

enum StatusIndex { StatusDF = 3 };

} // namespace

PilotResultScoreForm::PilotResultScoreForm(QWidget* parent)
    : CRecordForm(parent), m_ui(std::make_unique<Ui::PilotResultScoreForm>())
{
    m_ui->setupUi(this);
    ConnectStandardButtons();
    // Also while the controller fills the form: the status it fills decides whether a score is
    // entered.
    connect(m_ui->cboStatus, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(QStringLiteral("cboStatus_Click"), [this] { cboStatus_Click(); }); });
}

PilotResultScoreForm::~PilotResultScoreForm() = default;

bool PilotResultScoreForm::FormLoad()
{
    m_detail.setFocusFirstControl(QStringLiteral("cboStatus"));
    if (!m_detail.Form_Load())
        return false;
    m_readOnly = modTools::DisableControlsIfFinished(m_detail.Database(), this,
                                                     {QStringLiteral("cmdCancel"), QStringLiteral("cmdHelp")});
    m_taskKey = Automation::CLng(m_detail.DataObject()->Fields(QStringLiteral("tasPk"))->Value());
    m_taskCaption = ResultFormTools::TaskCaption(*m_detail.Database(), m_taskKey);
    SetCaption();
    ResultFormTools::EnableListMoves(m_detail, this, !m_readOnly);
    (new CIntelliText(this))->setTextBox(m_ui->txtScore);
    modMain::AppBusyCursor().SetBusy(false);
    return true;
}

void PilotResultScoreForm::SetCaption()
{
    const Automation::Variant pilot = m_detail.DataObject()->Fields(QStringLiteral("pilPk"))->Value();
    const QString name = pilot.IsNull() ? QString() : ResultFormTools::PilotName(*m_detail.Database(), Automation::CLng(pilot));
    setWindowTitle(m_taskCaption + QStringLiteral(" - ") + name);
}

void PilotResultScoreForm::cboStatus_Click()
{
    const int index = m_ui->cboStatus->currentIndex();
    if (index < 0)
        return;
    // A finished competition stays read-only whatever status a navigation fills in.
    const bool finished = m_detail.Database() && m_detail.Database()->CompetitionFinished();
    const bool on = index == StatusDF && !finished;
    // The score keeps its number while greyed out; it is saved with the status.
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui->lblScore, m_ui->txtScore, m_ui->lblPoints})
        control->setEnabled(on);
}

bool PilotResultScoreForm::Check()
{
    // The binder has refused a score that is no number; an empty box is no score. A pilot without
    // a flight scores nothing: the number his greyed box keeps is checked once he is flown again.
    const QString text = m_ui->txtScore->text().trimmed();
    const VXDatabase::ResultRules::Range range = VXDatabase::ResultRules::DirectScoreRange();
    const QStringList statuses = VXDatabase::ResultRules::DirectStatuses();
    const int index = m_ui->cboStatus->currentIndex();
    // No entry chosen: the stored status is none of the list's, and none without a flight.
    const bool flown = index < 0 || index >= statuses.size() || !VXDatabase::ResultRules::HasNoFlight(statuses[index]);
    if (!flown || text.isEmpty() || range.Holds(modTools::ParseDecimal(text)))
        return true;
    modMain::AppBusyCursor().SetBusy(false);
    modMain::AppMessageBox().MsgBox(modMain::AppLanguage->BuildMessage(QStringLiteral("MessageResultDirectScoreRange"),
                                                                       Automation::Variant(range.low),
                                                                       Automation::Variant(range.high)),
                                    Automation::vbExclamation);
    if (m_ui->txtScore->isEnabled())
        m_ui->txtScore->setFocus();
    return false;
}

bool PilotResultScoreForm::AfterUpdate()
{
    m_detail.Database()->SetTaskRecomputingFlag(m_taskKey);
    return true;
}

void PilotResultScoreForm::AfterNavigationHandler(NavigationOutcome)
{
    SetCaption();
    ResultFormTools::EnableListMoves(m_detail, this, !m_readOnly);
}
