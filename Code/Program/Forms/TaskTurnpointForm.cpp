#include "TaskTurnpointForm.h"

#include "ui_TaskTurnpointForm.h"

#include <modErrorBox.h>
#include <modHelp.h>
#include <modMain.h>
#include <modToolsGui.h>

#include <CDatabase.h>
#include <CIntelliCombo.h>
#include <CLanguage.h>
#include <CSettings.h>
#include <VXPositionControl.h>

#include <Automation/RegionalSettings.h>
#include <Automation/Variant.h>
#include <Dao/Database.h>
#include <Dao/SqlLiteral.h>

#include <modTools.h>

#include <QEvent>

#include <functional>

using Automation::Variant;
using VXDatabase::CDataObjectPtr;

namespace {

// The radius box's text, with the regional decimal separator that every other number of the
// windows shows; either separator is read back.
QString RadiusText(double value)
{
    return QString::number(value).replace(QLatin1Char('.'), Automation::RegionalSettings::Current().decimalSeparator);
}

// The radius of a turnpoint without a gate.
QString NoRadiusText()
{
    return QStringLiteral("0") + Automation::RegionalSettings::Current().decimalSeparator + QStringLiteral("0");
}

double NumberOrZero(const Variant& value)
{
    return value.IsNull() || value.IsEmpty() ? 0.0 : Automation::CDbl(value);
}

// Radii are stored from version 400 on; older files have no column for them.
constexpr int32_t kFirstVersionWithRadius = 401;

} // namespace

TaskTurnpointForm::TaskTurnpointForm(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TaskTurnpointForm>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, [this] { Guarded(QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); }); });
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_ui->cmdHelp, &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("cmdHelp_Click"), [this] { modHelp::ShowHelp(this, modHelp::HelpContextOf(this)); });
    });
    connect(m_ui->cboTime, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(QStringLiteral("cboTime_Click"), [this] { cboTime_Click(); }); });
    m_ui->cboID->installEventFilter(this);
    // A choice from the list shows its position at once, so a distance typed next is not
    // overwritten by showing it on OK.
    connect(m_ui->cboID, &QComboBox::activated, this,
            [this] { Guarded(QStringLiteral("cboID_Click"), [this] { ShowSelectedTurnpoint(); }); });
}

TaskTurnpointForm::~TaskTurnpointForm() = default;

void TaskTurnpointForm::Guarded(const QString& handler, const std::function<void()>& work)
{
    modTools::Guarded(QStringLiteral("Vexal.TaskTurnpointForm.") + handler, work);
}

VXPositionControl* TaskTurnpointForm::Position() const
{
    return m_ui->ctrlPosition;
}

QString TaskTurnpointForm::Text(const char* key) const
{
    return modMain::AppLanguage->LoadString(objectName(), QLatin1String(key));
}

bool TaskTurnpointForm::Load()
{
    bool loaded = false;
    Guarded(QStringLiteral("Form_Load"), [&] { loaded = FormLoad(); });
    modMain::AppBusyCursor().SetBusy(false);
    return loaded;
}

void TaskTurnpointForm::Show()
{
    if (Load())
        exec();
    else
        done(QDialog::Rejected);
}

bool TaskTurnpointForm::FormLoad()
{
    if (!m_inputEnabled)
        modTools::DisableControlsIfFinished(nullptr, this, {QStringLiteral("cmdCancel")});
    modMain::AppLanguage->LoadResStrings(this);
    VXPositionControl* position = Position();
    position->setDatabase(m_database->DatabaseObject());
    // The turnpoint is shown as every other position is, in the format of the options.
    position->setPositionFormat(modMain::AppSettings->GetWGS84InputFormat());
    position->setMode(enumModeTask);
    position->setAltitude(true);
    m_ui->dblDistance->setEnabled(false);
    m_ui->dblDistance->setText(NoRadiusText());
    if (m_mode == 0)
        setWindowTitle(Text("frmCaptionNew"));

    Dao::Recordset all = m_database->DatabaseObject().OpenRecordset(QStringLiteral("lvwTurnpoint"), Dao::dbOpenSnapshot);
    all.setFilter(QStringLiteral("trnPositionType = ") + Dao::SqlLiteral(m_taskPositionType));
    m_turnpoints = all.OpenRecordset(Dao::dbOpenSnapshot);
    all.Close();
    m_binder.Init(this, m_dataObject, {m_turnpoints});
    (new CIntelliListCombo(this))->setCombo(m_ui->cboID);
    m_shownTurnpoint = -1;
    m_binder.Fill(0);
    m_binder.SetFormFieldSizes();

    static const QHash<QString, int32_t> kTypes = {{QStringLiteral("GEO"), enumPositionTypeGeo},
        {QStringLiteral("UTM"), enumPositionTypeUTM}, {QStringLiteral("SWG"), enumPositionTypeSWG},
        {QStringLiteral("ABM"), enumPositionTypeABM}, {QStringLiteral("CIR"), enumPositionTypeCirceled}};
    const QString code = m_taskPositionType.toUpper();
    const bool circled = code == QLatin1String("CIR");
    if (kTypes.contains(code)) {
        position->setPositionType(kTypes.value(code));
        // A catalogue turnpoint's position is shown, not edited; only the circled distance is
        // entered here, and not in a dialog opened read-only.
        position->setEnabled(circled && m_inputEnabled);
        m_ui->fraPosition->setEnabled(circled && m_inputEnabled);
    }

    VXDatabase::CDataObject& member = *m_dataObject;
    m_circleBefore = NumberOrZero(member.Fields("ttpCircle")->Value());
    if (m_mode == 1) {
        ShowSelectedTurnpoint();
        position->setCirceledDistance(NumberOrZero(member.Fields("ttpDistanceDiff")->Value()));
        const int32_t nr = Automation::CLng(member.Fields("ttpNr")->Value());
        m_ui->fraFrom->setTitle(nr == 0 ? Text("fraFromStart") : QString::number(nr) + Text("fraFromTurnpoint"));
        if (circled) {
            if (nr >= 1 && nr <= m_collection->Count())
                m_ui->fraPosition->setTitle(Text("fraPositionFrom") + QStringLiteral(" '")
                    + CDAOFormBinder::Null2EmptyString(m_collection->Item(nr)->Fields("trnName")->Value())
                    + QLatin1Char('\''));
            else
                position->setEnabled(false);
        }
        // The member keeps its Null radius until OK stores what the box shows.
        if (!member.Fields("ttpTimeGateType")->Value().IsNull())
            m_ui->dblDistance->setText(RadiusText(m_circleBefore));
    } else {
        const int n = m_collection->Count();
        const QString last = n > 0 ? CDAOFormBinder::Null2EmptyString(m_collection->Item(n)->Fields("trnName")->Value())
                                   : QString();
        m_ui->fraFrom->setTitle(n > 0 ? Text("fraFrom") + QStringLiteral(" '") + last + QStringLiteral("' ")
                                            + Text("fraFromTo")
                                      : Text("fraFromStart"));
        if (circled) {
            if (n > 0)
                m_ui->fraPosition->setTitle(Text("fraPositionFrom") + QStringLiteral(" '") + last + QLatin1Char('\''));
            else
                position->setEnabled(false);
        }
    }
    modMain::AppBusyCursor().SetBusy(false);
    return true;
}

void TaskTurnpointForm::cboTime_Click()
{
    if (!m_database || m_database->DBVersionFile() < kFirstVersionWithRadius)
        return;
    // The first entry is "no gate", whatever the language file calls it.
    if (m_ui->cboTime->currentIndex() <= 0) {
        m_ui->dblDistance->setEnabled(false);
        m_ui->dblDistance->setText(NoRadiusText());
    } else {
        m_ui->dblDistance->setEnabled(m_inputEnabled);
    }
}

void TaskTurnpointForm::ShowSelectedTurnpoint()
{
    const int index = m_ui->cboID->currentIndex();
    if (index < 0)
        return;
    const int32_t trnPk = m_ui->cboID->itemData(index).toInt();
    if (trnPk == m_shownTurnpoint)
        return;
    m_turnpoints.FindFirst(QStringLiteral("trnPk = ") + QString::number(trnPk));
    if (m_turnpoints.NoMatch())
        return;
    modMain::AppBusyCursor().SetBusy(true);
    const CDataObjectPtr turnpoint = m_database->GetDataObject(QStringLiteral("doTurnpoint"), trnPk);
    Position()->Fill(*turnpoint, QStringLiteral("trnPositionType"));
    m_ui->txtID->setText(CDAOFormBinder::Null2EmptyString(turnpoint->Fields("trnID")->Value()));
    m_shownTurnpoint = trnPk;
    modMain::AppBusyCursor().SetBusy(false);
}

void TaskTurnpointForm::cmdOK_Click()
{
    ShowSelectedTurnpoint();
    VXPositionControl* position = Position();
    if (position->PositionType() == enumPositionTypeGeo) {
        const QString mapDate = position->MapDate();
        for (const CDataObjectPtr& member : *m_collection) {
            // The member edited is compared with the others, not with what it was before.
            if (member == m_dataObject ||
                CDAOFormBinder::Null2EmptyString(member->Fields("gedName")->Value()) == mapDate)
                continue;
            // The question names the datum of the turnpoint (or that it has none), and what OK does
            // with it: adds a new member or keeps the changed one.
            QString key = mapDate.isEmpty() ? QStringLiteral("MessageTaskTurnpointNoMapDate")
                                            : QStringLiteral("MessageTaskTurnpointDifferentMapDates");
            if (m_mode == 1)
                key += QStringLiteral("Change");
            const int answer = modMain::AppMessageBox().MsgBox(
                modMain::AppLanguage->BuildMessage(key, Variant(mapDate)), Automation::vbYesNo | Automation::vbExclamation);
            if (answer != Automation::vbYes)
                return;
            break;
        }
    }
    const bool modified = m_binder.FieldModified();
    if (SaveTaskTurnpoint()) {
        // A radius typed alone is a change too: the box has no Tag, so the binder does not see it.
        m_modified = modified || NumberOrZero(m_dataObject->Fields("ttpCircle")->Value()) != m_circleBefore;
        accept();
    }
}

bool TaskTurnpointForm::ValidateTaskTurnpoint()
{
    modMain::AppBusyCursor().SetBusy(true);
    QWidget* failing = nullptr;
    const int32_t result = m_binder.CheckTypesAndRequired(failing);
    modMain::AppBusyCursor().SetBusy(false);
    CLanguage& language = *modMain::AppLanguage;
    const auto refuse = [&](const char* key, const QString& control) {
        modMain::AppMessageBox().MsgBox(
            language.BuildMessage(QLatin1String(key), Variant(language.LoadControlName(objectName(), control))),
            Automation::vbExclamation);
        return false;
    };
    if (result == enumCheckMissing)
        return refuse("MessageMissingValue", failing->objectName());
    if (result == enumCheckInvalid) {
        // The position control names the box and the range itself, as on every record form.
        if (failing == Position() && !Position()->CheckErrorText().isEmpty()) {
            modMain::AppMessageBox().MsgBox(Position()->CheckErrorText(), Automation::vbExclamation);
            return false;
        }
        return refuse("MessageInvalidValue", failing->objectName());
    }
    // A radius that gives no number is refused before anything is written.
    if (m_ui->cboTime->currentIndex() >= 0 && !modTools::IsDecimalText(m_ui->dblDistance->text().trimmed())) {
        m_ui->dblDistance->setFocus();
        return refuse("MessageInvalidValue", QStringLiteral("dblDistance"));
    }
    return true;
}

bool TaskTurnpointForm::SaveTaskTurnpoint()
{
    if (!ValidateTaskTurnpoint())
        return false;
    modMain::AppBusyCursor().SetBusy(true);
    VXDatabase::CDataObject& member = *m_dataObject;
    m_binder.Save();
    m_turnpoints.FindFirst(QStringLiteral("trnPk = ") + QString::number(Automation::CLng(member.Fields("trnPk")->Value())));
    if (!m_turnpoints.NoMatch())
        member.Fields("trnName")->setValue(m_turnpoints.Fields("trnName").Value());
    const Variant gate = member.Fields("ttpTimeGateType")->Value();
    if (!gate.IsNull())
        member.Fields("ttpCircle")->setValue(Variant(modTools::ParseDecimal(m_ui->dblDistance->text().trimmed())));
    member.Fields("ttpDistanceDiff")->setValue(Variant(Position()->CirceledDistance()));
    if (m_mode == 0) {
        // Beyond every number in use; the task form renumbers right after the dialog.
        const int32_t nr = m_collection->Count() + 1;
        member.Fields("ttpNr")->setValue(Variant(nr));
        m_collection->Add(m_dataObject, QString::number(nr));
    }
    const QString gateText = CDAOFormBinder::Null2EmptyString(gate).trimmed();
    if (!gateText.isEmpty()) {
        // SS and ES each stand on one member only.
        for (const CDataObjectPtr& other : *m_collection) {
            if (other == m_dataObject)
                continue;
            if (CDAOFormBinder::Null2EmptyString(other->Fields("ttpTimeGateType")->Value()).trimmed() == gateText)
                other->Fields("ttpTimeGateType")->setValue(Variant::Null());
        }
    }
    modMain::AppBusyCursor().SetBusy(false);
    return true;
}

bool TaskTurnpointForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->cboID && modTools::LeavesBox(m_ui->cboID, event))
        Guarded(QStringLiteral("cboID_LostFocus"), [this] { ShowSelectedTurnpoint(); });
    return QDialog::eventFilter(watched, event);
}

void TaskTurnpointForm::done(int result)
{
    if (result != QDialog::Accepted)
        m_modified = false;
    if (!m_unloaded) {
        m_unloaded = true;
        Guarded(QStringLiteral("Form_Unload"), [this] {
            if (m_turnpoints)
                m_turnpoints.Close();
            Position()->Unload();
        });
    }
    QDialog::done(result);
}
