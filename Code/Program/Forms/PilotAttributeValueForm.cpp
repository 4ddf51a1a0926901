#include "PilotAttributeValueForm.h"

#include "ui_PilotAttributeValueForm.h"

#include <CDatabase.h>
#include <NaturalKey.h>
#include <modErrorBox.h>
#include <modMain.h>
#include <modToolsGui.h>

#include <CIntelliCombo.h>

#include <Automation/Error.h>
#include <Automation/UserInterface.h>
#include <Dao/Database.h>

#include <QEvent>

namespace {

// Runs a handler's work; an error that escapes goes to the error box.
template <typename Work>
bool Handler(const char* name, Work&& work)
{
    return modTools::Guarded(QStringLiteral("Vexal.PilotAttributeValueForm.") + QLatin1String(name),
                             std::forward<Work>(work));
}

} // namespace

PilotAttributeValueForm::PilotAttributeValueForm(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PilotAttributeValueForm>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, [this] { Handler("cmdOK_Click", [this] { cmdOK_Click(); }); });
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->cboAttribute->installEventFilter(this);
}

PilotAttributeValueForm::~PilotAttributeValueForm() = default;

bool PilotAttributeValueForm::Load()
{
    const bool ok = Handler("Form_Load", [this] { FormLoad(); });
    modMain::AppBusyCursor().SetBusy(false);
    return ok;
}

void PilotAttributeValueForm::Show()
{
    if (Load())
        exec();
    else
        done(QDialog::Rejected);
}

void PilotAttributeValueForm::FormLoad()
{
    const Dao::Database& db = m_database->DatabaseObject();
    m_attributes = db.OpenRecordset(QStringLiteral("lvwAttribute"), Dao::dbOpenSnapshot);
    m_values = db.OpenRecordset(QStringLiteral("lvwAttributeValue"), Dao::dbOpenSnapshot);
    m_binder.Init(this, m_dataObject, {m_attributes, m_values});
    (new CIntelliCombo(this))->setCombo(m_ui->cboAttribute);
    (new CIntelliCombo(this))->setCombo(m_ui->cboAttributeValue);
    m_binder.Fill(0);
    m_binder.SetFormFieldSizes();
    if (m_mode == 1) {
        // The attribute of a stored member cannot change; its values are those of the attribute.
        m_ui->cboAttribute->setEnabled(false);
        const QString value = m_ui->cboAttributeValue->currentText();
        m_binder.RefreshDataList(m_ui->cboAttributeValue);
        m_ui->cboAttributeValue->setEditText(value);
    }
}

void PilotAttributeValueForm::done(int result)
{
    for (Dao::Recordset* rs : {&m_attributes, &m_values}) {
        if (!rs->IsNothing()) {
            try {
                rs->Close();
            } catch (const Automation::Error&) {
                // A recordset whose database went away is closed already.
            }
        }
        *rs = Dao::Recordset();
    }
    QDialog::done(result);
}

bool PilotAttributeValueForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->cboAttribute) {
        if (event->type() == QEvent::FocusIn)
            m_attributeText = m_ui->cboAttribute->currentText();
        else if (modTools::LeavesBox(m_ui->cboAttribute, event))
            Handler("cboAttribute_Validate", [this] { AttributeLeft(); });
    }
    return QDialog::eventFilter(watched, event);
}

void PilotAttributeValueForm::AttributeLeft()
{
    if (m_ui->cboAttribute->currentText() == m_attributeText)
        return;
    m_attributeText = m_ui->cboAttribute->currentText();
    m_binder.RefreshDataList(m_ui->cboAttributeValue);
}

void PilotAttributeValueForm::cmdOK_Click()
{
    if (SaveAttribute())
        accept();
}

bool PilotAttributeValueForm::SaveAttribute()
{
    if (!CheckAttribute())
        return false;
    Automation::IBusyCursor& cursor = modMain::AppBusyCursor();
    cursor.SetBusy(true);
    m_binder.Save();
    if (m_mode == 0) {
        const int32_t key = NextFreeKey();
        m_dataObject->Fields(1)->setValue(Automation::Variant(key));
        m_collection->Add(m_dataObject, QString::number(key));
    }
    cursor.SetBusy(false);
    return true;
}

bool PilotAttributeValueForm::CheckAttribute()
{
    Automation::IBusyCursor& cursor = modMain::AppBusyCursor();
    cursor.SetBusy(true);
    QWidget* failing = nullptr;
    const int32_t result = m_binder.CheckTypesAndRequired(failing);
    CLanguage& language = *modMain::AppLanguage;
    if (result == enumCheckMissing || result == enumCheckInvalid) {
        cursor.SetBusy(false);
        const QString key = result == enumCheckMissing ? QStringLiteral("MessageMissingValue")
                                                       : QStringLiteral("MessageInvalidValue");
        modMain::AppMessageBox().MsgBox(
            language.BuildMessage(key, Automation::Variant(language.LoadControlName(objectName(), failing->objectName()))),
            Automation::vbExclamation);
        return false;
    }
    cursor.SetBusy(false);
    if (m_mode == 1)
        return true;
    const QString name = m_ui->cboAttribute->currentText();
    for (const VXDatabase::CDataObjectPtr& member : *m_collection) {
        const Automation::Variant stored = member->Fields(QStringLiteral("attName"))->Value();
        // As the file finds an attribute by its name: "CLUB " is the pilot's "Club", and a second
        // member of it would be stored as a second value of one attribute.
        if (!stored.IsNull() && VXDatabase::NaturalKey::SameText(stored, Automation::Variant(name))) {
            modMain::AppMessageBox().MsgBox(language.BuildMessage(QStringLiteral("MessagePilotAttributeExists")),
                                            Automation::vbExclamation);
            m_ui->cboAttributeValue->setFocus();
            return false;
        }
    }
    return true;
}

int32_t PilotAttributeValueForm::NextFreeKey() const
{
    for (int32_t key = 1;; ++key) {
        try {
            m_collection->Item(QString::number(key));
        } catch (const Automation::Error&) {
            return key;
        }
    }
}
