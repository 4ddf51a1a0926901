// The load, save and move roads of the record-form controller.
#include "CDetailForm.h"

#include <IVXPositionControl.h>

#include <CDatabase.h>
#include <CLanguage.h>
#include <CSettings.h>
#include <EnumError.h>
#include <IParentForm.h>
#include <IRecordForm.h>
#include <SameRecord.h>
#include <YesNoOptionalForm.h>
#include <modErrorBox.h>
#include <modHelp.h>
#include <modMain.h>
#include <modToolsGui.h>

#include <Automation/Error.h>
#include <Dao/Database.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using Automation::BusyScope;
using VXDatabase::CDataObjectPtr;

namespace {

constexpr char kErrorSaving[] = "Error saving object";
constexpr char kSourceSave[] = "Vexal.CDetailForm.Save";

// The pointer stays busy for the scope and is normal again however it ends; a message shown
// inside sets it back to normal first (Idle).
class Busy {
public:
    Busy() { modMain::AppBusyCursor().SetBusy(true); }
    ~Busy() { modMain::AppBusyCursor().SetBusy(false); }
    static void Idle() { modMain::AppBusyCursor().SetBusy(false); }
};

// A refused entry is given back to the director to mend: a box the form greyed out keeps its
// text and is saved with the record, so a text it refuses would otherwise stay out of reach.
// The box and the frames around it are opened, and it takes the focus; a position control has
// put the focus into its own failing box already.
void OfferForMending(QWidget* form, QWidget* failing)
{
    for (QWidget* widget = failing; widget && widget != form; widget = widget->parentWidget()) {
        if (!widget->isEnabled())
            widget->setEnabled(true);
    }
    if (!dynamic_cast<IVXPositionControl*>(failing))
        failing->setFocus(Qt::OtherFocusReason);
}

} // namespace

template <typename Hook>
bool CDetailForm::CallHook(Hook&& hook, const char* title, const char* source)
{
    try {
        return hook();
    } catch (...) {
        modTools::ShowUnhandledError(QString::fromLatin1(title), QString::fromLatin1(source), true);
        return false;
    }
}

template <typename Hook>
bool CDetailForm::CallSaveHook(Hook&& hook, std::optional<Automation::Error>& raised)
{
    try {
        return hook();
    } catch (...) {
        raised = modTools::CurrentError();
        return false;
    }
}

void CDetailForm::Init(QDialog* form, IDetailFormHooks* hooks, IRecordForm* recordForm)
{
    m_form = form;
    m_hooks = hooks;
    m_recordForm = recordForm;
}

QString CDetailForm::FormName() const
{
    return m_form ? m_form->objectName() : QString();
}

QWidget* CDetailForm::Control(const QString& name) const
{
    return m_form && !name.isEmpty() ? m_form->findChild<QWidget*>(name) : nullptr;
}

void CDetailForm::setDataObject(const CDataObjectPtr& dobj)
{
    m_dataObject = dobj;
    m_binder->setDataObject(dobj);
    m_binder->Fill(1);
}

bool CDetailForm::Form_Load(const QStringList& listNames)
{
    try {
        CLanguage& language = *modMain::AppLanguage;
        language.LoadResStrings(m_form);
        if (m_mode == 0)
            m_form->setWindowTitle(language.LoadString(FormName(), QStringLiteral("frmCaptionNew")));
        if (m_focusNextControl.isEmpty())
            m_focusNextControl = m_focusFirstControl;
        m_binder = std::make_unique<CDAOFormBinder>();
        const QString type = QStringLiteral("do") + m_topic;
        if (m_mode == 1) {
            m_dataObject = m_database->GetDataObject(type, m_primaryKey);
            // The button row's layout closes up where "Next" stood.
            if (QWidget* next = Control(QStringLiteral("cmdNextObject")))
                next->hide();
            if (auto* ok = qobject_cast<QPushButton*>(Control(QStringLiteral("cmdOK"))))
                ok->setDefault(true);
            for (const char* name : {"cmdFirst", "cmdNext", "cmdPrev", "cmdLast"})
                if (QWidget* button = Control(QLatin1String(name)))
                    button->show();
        } else {
            m_dataObject = m_database->CreateDataObject(type);
        }
        m_binder->Init(m_form, m_dataObject);
        for (int i = 0; i < listNames.size() && i < int(m_lists.size()); ++i) {
            if (listNames[i].isEmpty())
                continue;
            m_lists[i] = m_database->DatabaseObject().OpenRecordset(listNames[i], Dao::dbOpenDynaset);
            m_binder->AddRecordset(m_lists[i]);
        }
    } catch (...) {
        modTools::ShowUnhandledError(
            QStringLiteral("Error loading form"), QStringLiteral("Vexal.CDetailForm.Form_Load"), true);
        return false;
    }
    CallHook([this] { m_hooks->Form_Load2(); return true; }, "Error loading form", "Vexal.CDetailForm.Form_Load");
    try {
        m_binder->Fill(0);
        m_binder->SetFormFieldSizes();
    } catch (...) {
        modTools::ShowUnhandledError(
            QStringLiteral("Error loading form"), QStringLiteral("Vexal.CDetailForm.Form_Load"), true);
        return false;
    }
    return true;
}

void CDetailForm::Form_Unload()
{
    m_binder.reset();
    for (Dao::Recordset& rs : m_lists) {
        if (!rs.IsNothing()) {
            try {
                rs.Close();
            } catch (const Automation::Error&) {
                // A recordset whose database went away is closed already.
            }
        }
        rs = Dao::Recordset();
    }
}

void CDetailForm::Unload()
{
    if (m_form)
        m_form->done(QDialog::Rejected);
}

void CDetailForm::cmdCancel_Click()
{
    Unload();
}

bool CDetailForm::ClosesUnchanged()
{
    return m_mode == enumModeExisting && !m_binder->FieldModified()
        && !modTools::ChangeRefusal(*m_database, QStringLiteral("MessageRecordNotSaved")).isEmpty();
}

bool CDetailForm::cmdOK_Click()
{
    // A record looked at in a file this copy may not write: OK has nothing to save and closes,
    // where a save would only say it cannot store what was never changed.
    if (ClosesUnchanged()) {
        Unload();
        return true;
    }
    const SaveResult result = Save();
    if (result == SaveFailed)
        return false;
    Unload();
    return true;
}

bool CDetailForm::cmdNextObject_Click()
{
    const SaveResult result = Save();
    if (result == SavedFollowUpFailed)
        Unload();
    return result != SaveFailed;
}

void CDetailForm::cmdHelp_Click()
{
    modHelp::ShowHelp(m_form, modHelp::HelpContextOf(m_form));
}

bool CDetailForm::ValidateRecordForm(std::optional<Automation::Error>& raised)
{
    Busy busy;
    QWidget* failing = nullptr;
    const int32_t result = m_binder->CheckTypesAndRequired(failing);
    CLanguage& language = *modMain::AppLanguage;
    switch (result) {
    case enumCheckOK:
        return CallSaveHook([this] { return m_hooks->Check(); }, raised);
    case enumCheckMissing:
        Busy::Idle();
        modMain::AppMessageBox().MsgBox(
            language.BuildMessage(QStringLiteral("MessageMissingValue"),
                Automation::Variant(language.LoadControlName(FormName(), failing->objectName()))),
            Automation::vbExclamation);
        OfferForMending(m_form, failing);
        return false;
    case enumCheckInvalid: {
        Busy::Idle();
        QString message;
        if (auto* position = dynamic_cast<IVXPositionControl*>(failing))
            message = position->CheckErrorText();
        else
            message = language.BuildMessage(QStringLiteral("MessageInvalidValue"),
                Automation::Variant(language.LoadControlName(FormName(), failing->objectName())));
        modMain::AppMessageBox().MsgBox(message, Automation::vbExclamation);
        OfferForMending(m_form, failing);
        return false;
    }
    default:
        return false;
    }
}

CDetailForm::WriteOutcome CDetailForm::WriteRecord(std::optional<Automation::Error>& raised)
{
    if (!ValidateRecordForm(raised))
        return raised ? WriteFailed : WriteRefused;
    Busy busy;
    m_binder->Save();
    if (!CallSaveHook([this] { return m_hooks->BeforeUpdate(); }, raised))
        return raised ? WriteFailed : WriteRefused;
    int32_t key = 0;
    try {
        key = m_mode == 0 ? m_database->AddDataObject(*m_dataObject, VXDatabase::enumOverwriteRaiseError)
                          : m_database->UpdateDataObject(*m_dataObject, VXDatabase::enumOverwriteRaiseError);
    } catch (const Automation::Error& error) {
        // The form's hook may name the record found itself (a pilot of one other name); else the
        // controller's message of an existing record tells it.
        if (error.Number() == VXDatabase::enumErrorRecordsetExists && !m_errorHandler)
            return WriteDuplicate;
        if (!m_errorHandler) {
            raised = error;
            return WriteFailed;
        }
        CDataObjectPtr handedBack = m_dataObject;
        const bool handled = CallSaveHook(
            [&] { return m_hooks->HandleSaveError(error.Number(), handedBack, m_database->LastDuplicatedPk()); }, raised);
        if (handedBack && handedBack != m_dataObject) {
            m_dataObject = handedBack;
            m_binder->setDataObject(handedBack);
        }
        if (!raised && !handled && error.Number() == VXDatabase::enumErrorRecordsetExists)
            return WriteDuplicate;
        if (!raised && !handled)
            raised = error;
        return raised ? WriteFailed : WriteRefused;
    }
    m_primaryKey = key;
    if (!CallSaveHook([this] { return m_hooks->AfterUpdate(); }, raised))
        return raised ? WriteFailed : WriteRefused;
    return WriteStored;
}

CDetailForm::SaveResult CDetailForm::Save()
{
    // The form shows the record of a file this copy may not write; its save is refused with the
    // reason before anything is checked, and the form stays open with what was typed.
    if (modTools::RefuseChanging(*m_database, QStringLiteral("MessageRecordNotSaved")))
        return SaveFailed;
    const CDataObjectPtr record = m_dataObject;
    const CDataObjectPtr copy = m_dataObject->Clone();
    const int32_t keyBefore = m_primaryKey;
    std::optional<Automation::Error> raised;
    WriteOutcome outcome = WriteFailed;
    {
        // Rolled back when the scope ends without a commit, before any message is shown: nothing
        // of a failed road stays in the file, and no question keeps the file locked.
        Dao::Transaction transaction(m_database->DatabaseObject());
        try {
            outcome = WriteRecord(raised);
        } catch (...) {
            raised = modTools::CurrentError();
            outcome = WriteFailed;
        }
        if (outcome == WriteStored)
            transaction.Commit();
    }
    if (outcome != WriteStored) {
        // The record and the key as they were; the controls keep the input, which so still
        // counts as changed.
        if (m_dataObject == record)
            m_dataObject->Refill(*copy);
        m_primaryKey = keyBefore;
        Busy::Idle();
    }
    switch (outcome) {
    case WriteStored:
        break;
    case WriteDuplicate: {
        CLanguage& language = *modMain::AppLanguage;
        const QString kind = m_dataObject->Name().mid(2);
        // A pilot or a turnpoint is named as the file holds it: the one found may be of another
        // spelling ("Jürgen Müller" for "Juergen Mueller" typed) and is then not seen in the list.
        const QString table = QStringLiteral("tbl") + kind;
        std::optional<Automation::Variant> found;
        if (VXDatabase::SameRecord::KeptApart(table) && m_database->LastDuplicatedPk() > 0)
            found = Automation::Variant(
                VXDatabase::SameRecord::Told(m_database->DatabaseObject(), table, m_database->LastDuplicatedPk()));
        modMain::AppMessageBox().MsgBox(
            language.BuildMessage(QStringLiteral("Message") + kind + QStringLiteral("Exists"), found),
            Automation::vbExclamation);
        if (QWidget* first = Control(m_focusFirstControl); first && first->isEnabled())
            first->setFocus();
        return SaveFailed;
    }
    case WriteFailed:
        if (raised)
            modTools::ShowUnhandledError(
                *raised, QString::fromLatin1(kErrorSaving), QString::fromLatin1(kSourceSave), true);
        return SaveFailed;
    case WriteRefused:
        return SaveFailed;
    }

    // The record is stored: from here a failure is reported, and the form closes.
    try {
        Busy busy;
        m_binder->TakePositionDefaults();
        if (m_parentForm)
            m_parentForm->RefreshListView(m_topic, m_primaryKey);
        if (m_mode == 0) {
            m_dataObject = m_database->CreateDataObject(QStringLiteral("do") + m_topic);
            m_binder->Init(m_form, m_dataObject);
            RequeryLists();
            m_binder->Fill(1);
            m_binder->SetFormFieldSizes();
            CallHook([this] { m_hooks->Fill(); return true; }, kErrorSaving, kSourceSave);
            if (QWidget* next = Control(m_focusNextControl); next && next->isEnabled())
                next->setFocus();
        }
    } catch (...) {
        modTools::ShowUnhandledError(QString::fromLatin1(kErrorSaving), QString::fromLatin1(kSourceSave), true);
        return SavedFollowUpFailed;
    }
    return Saved;
}

void CDetailForm::RequeryLists()
{
    for (Dao::Recordset& rs : m_lists) {
        if (rs.IsNothing())
            continue;
        rs.Requery();
        m_binder->AddRecordset(rs);
    }
}

int CDetailForm::SaveQuestion()
{
    const bool changed = m_binder && (m_mode == 1 ? m_binder->FieldModified() : m_binder->FieldNotEmpty());
    if (!changed)
        return Automation::vbNo;
    int answer = Automation::vbYes;
    if (modMain::AppSettings->GetShowForm(QStringLiteral("ShowAskSaveDetail")) == 1)
    {
        YesNoOptionalForm question(m_form);
        question.setSettingsTopic(QStringLiteral("ShowAskSaveDetail"));
        question.setMessage(modMain::AppLanguage->BuildMessage(QStringLiteral("QuestionSaveChanges")));
        question.exec();
        answer = question.Answer();
    }
    return answer;
}

bool CDetailForm::AskSaveChanges(bool& saved)
{
    saved = false;
    const bool changed = m_mode == 1 ? m_binder->FieldModified() : m_binder->FieldNotEmpty();
    if (!changed)
        return true;
    const int answer = SaveQuestion();
    if (answer == Automation::vbYes) {
        const SaveResult result = Save();
        if (result == SavedFollowUpFailed)
            Unload();
        saved = result != SaveFailed;
        return result == Saved;
    }
    return answer != Automation::vbCancel;
}

NavigationOutcome CDetailForm::MoveRecordset(int32_t direction)
{
    NavigationOutcome outcome = NavigationOutcome::KeptUnsaved;
    try {
        bool saved = false;
        if (!AskSaveChanges(saved))
            return outcome;
        if (saved)
            outcome = NavigationOutcome::Saved;
        Busy busy;
        const bool moved = m_parentForm && m_parentForm->MoveRecordset(m_topic, *m_recordForm, direction);
        if (moved) {
            if (!saved)
                outcome = NavigationOutcome::Left;
            m_dataObject = m_database->GetDataObject(QStringLiteral("do") + m_topic, m_primaryKey);
            m_binder->Init(m_form, m_dataObject);
            RequeryLists();
            CallHook([this] { m_hooks->BeforeMoveRecordset(); return true; }, "Error moving record",
                     "Vexal.CDetailForm.MoveRecordset");
            m_binder->Fill(1);
            m_binder->SetFormFieldSizes();
            CallHook(
                [this] {
                    m_hooks->Fill();
                    return true;
                },
                "Error moving record", "Vexal.CDetailForm.MoveRecordset");
        }
        if (m_rememberedControl) {
            m_rememberedControl->setFocus();
            if (auto* text = qobject_cast<QLineEdit*>(m_rememberedControl.data()))
                text->selectAll();
        }
    } catch (...) {
        modTools::ShowUnhandledError(
            QStringLiteral("Error moving record"), QStringLiteral("Vexal.CDetailForm.MoveRecordset"), true);
    }
    return outcome;
}

void CDetailForm::Navigate(int32_t direction)
{
    const NavigationOutcome outcome = MoveRecordset(direction);
    CallHook([this, outcome] { m_hooks->AfterNavigationHandler(outcome); return true; }, "Error moving record",
             "Vexal.CDetailForm.MoveRecordset");
}

void CDetailForm::KeyDown(int& keyCode, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers modifiers = shift & ~Qt::KeypadModifier;
    if (modifiers != Qt::ControlModifier)
        return;
    int32_t direction = -1;
    switch (keyCode) {
    case Qt::Key_Left:
        direction = MoveFirst;
        break;
    case Qt::Key_Up:
        direction = MovePrevious;
        break;
    case Qt::Key_Down:
        direction = MoveNext;
        break;
    case Qt::Key_Right:
        direction = MoveLast;
        break;
    default:
        return;
    }
    try {
        QWidget* focus = QApplication::focusWidget();
        m_rememberedControl = focus && m_form && m_form->isAncestorOf(focus) ? focus : nullptr;
        const NavigationOutcome outcome = MoveRecordset(direction);
        CallHook([this, outcome] { m_hooks->AfterNavigationHandler(outcome); return true; }, "Error handling navigation key",
                 "Vexal.CDetailForm.KeyDown");
        keyCode = 0;
    } catch (...) {
        modTools::ShowUnhandledError(
            QStringLiteral("Error handling navigation key"), QStringLiteral("Vexal.CDetailForm.KeyDown"), true);
    }
}

void CDetailForm::TellTie(const QString& message) const
{
    modMain::AppBusyCursor().SetBusy(false);
    modMain::AppMessageBox().MsgBox(
        modMain::AppLanguage->BuildMessage(message, Automation::Variant(m_database->LastTieTold())),
        Automation::vbExclamation);
}
