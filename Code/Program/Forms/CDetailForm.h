// The controller every record form owns: it loads one record as a data object, keeps the form's
// binder, checks and stores the record, moves through the competition window's list and serves
// the standard buttons (OK, Cancel, Help, Next, first, previous, next, last) and Ctrl+arrow.
// It knows no record kind: a form adds its own checks and side effects through the hooks of
// IDetailFormHooks, whose defaults stand for a hook the form does not offer.
//
// Every save runs in one transaction from the validation to AfterUpdate, so a refusal or a
// failure on the way leaves nothing of the road or its hooks in the file; the record and the
// key are then put back as they were while the controls keep the input. What follows the commit
// (the list refresh, the next empty record) can fail only after the record is stored: that is
// reported and the form closes, so a stored record is never saved a second time.
#pragma once

#include "CDAOFormBinder.h"

#include <CDataObject.h>

#include <Automation/Error.h>
#include <Dao/Recordset.h>

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QDialog;
class QWidget;
class IParentForm;
class IRecordForm;

namespace VXDatabase {
class CDatabase;
}

// What a navigation command did with the record that was shown: left it (moved to another record,
// its changes dropped or none made), saved it (moved or not), or kept it unsaved on the form (the
// save question answered Cancel or its save failed, or nothing to leave from).
enum class NavigationOutcome { Left, Saved, KeptUnsaved };

// The hooks a record form may offer. A hook that raises is no True: the road shows its error
// box, and the save fails, or the road goes on (the form is then still filled from the record
// the binder holds).
class IDetailFormHooks {
public:
    virtual ~IDetailFormHooks() = default;
    // After the binder and the list recordsets are ready, before the first fill.
    virtual void Form_Load2() {}
    // In the validation, after the binder's check passed; False stops the save.
    virtual bool Check() { return true; }
    // After the controls were written into the record, before the database write.
    virtual bool BeforeUpdate() { return true; }
    // After the database write; False fails the save and nothing of it is stored.
    virtual bool AfterUpdate() { return true; }
    // After the form was filled again for the next new record or after a move.
    virtual void Fill() {}
    // Offered by forms that explain database errors themselves (the controller's ErrorHandler).
    virtual bool OffersHandleSaveError() const { return false; }
    // True: handled, nothing more is shown. The record handed back becomes the record.
    virtual bool HandleSaveError(int32_t /*number*/, VXDatabase::CDataObjectPtr& /*dobj*/, int32_t /*lastDuplicatedPk*/)
    {
        return false;
    }
    // After another record was loaded and the binder set up for it, before the fill.
    virtual void BeforeMoveRecordset() {}
    // After each navigation button and Ctrl+arrow key, whether a move happened or not.
    virtual void AfterNavigationHandler(NavigationOutcome /*outcome*/) {}
};

class CDetailForm {
public:
    enum Direction : int32_t { MoveFirst = 0, MovePrevious = 1, MoveNext = 2, MoveLast = 3 };
    enum SaveResult { SaveFailed, Saved, SavedFollowUpFailed };

    VXDatabase::CDatabase* Database() const { return m_database; }
    void setDatabase(VXDatabase::CDatabase* database) { m_database = database; }
    const VXDatabase::CDataObjectPtr& DataObject() const { return m_dataObject; }
    // Makes the record the one shown and fills the form again.
    void setDataObject(const VXDatabase::CDataObjectPtr& dobj);
    IParentForm* ParentForm() const { return m_parentForm; }
    void setParentForm(IParentForm* parent) { m_parentForm = parent; }
    bool Filling() const { return m_binder && m_binder->Filling(); }
    int32_t mode() const { return m_mode; }
    void setMode(int32_t mode) { m_mode = mode; }
    const QString& Topic() const { return m_topic; }
    void setTopic(const QString& topic) { m_topic = topic; }
    int32_t PrimaryKey() const { return m_primaryKey; }
    void setPrimaryKey(int32_t key) { m_primaryKey = key; }
    void setFocusFirstControl(const QString& name) { m_focusFirstControl = name; }
    void setFocusNextControl(const QString& name) { m_focusNextControl = name; }
    CDAOFormBinder* FormBinder() const { return m_binder.get(); }
    void setErrorHandler(bool on) { m_errorHandler = on; }

    // The form, its hooks and its opener's side (handed to the parent's MoveRecordset).
    void Init(QDialog* form, IDetailFormHooks* hooks, IRecordForm* recordForm);
    // The load road with up to six stored queries or tables for the lists; False when it failed
    // (the error box has been shown and the form is to close).
    bool Form_Load(const QStringList& listNames = {});
    void Form_Unload();
    void cmdCancel_Click();
    bool cmdOK_Click();
    // True when OK only closes the form: the record shown is stored, nothing of it was changed,
    // and this copy may not write the file, so that a save could only be refused.
    bool ClosesUnchanged();
    void cmdHelp_Click();
    bool cmdNextObject_Click();
    void cmdFirst_Click() { Navigate(MoveFirst); }
    void cmdPrev_Click() { Navigate(MovePrevious); }
    void cmdNext_Click() { Navigate(MoveNext); }
    void cmdLast_Click() { Navigate(MoveLast); }
    // Ctrl alone with an arrow key moves; the key code is then set to 0. Every other key passes.
    void KeyDown(int& keyCode, Qt::KeyboardModifiers shift);
    NavigationOutcome MoveRecordset(int32_t direction);
    // The question a move asks about changed controls: vbYes (also when the question is switched
    // off), vbNo or vbCancel; vbNo without asking when nothing was changed.
    int SaveQuestion();

    // The save road as the buttons run it; public for the forms that save on their own.
    SaveResult Save();
    // Tells that the record was refused as a tie: the message of the language file, given the
    // records of the file it fits alike, each with what tells it apart.
    void TellTie(const QString& message) const;

private:
    // How the write of a save ended: stored (to be committed), refused by the validation or a
    // hook (which said why itself), refused as a duplicate, or failed with an error.
    enum WriteOutcome { WriteStored, WriteRefused, WriteDuplicate, WriteFailed };
    // The save road from the validation to AfterUpdate, inside the caller's transaction.
    WriteOutcome WriteRecord(std::optional<Automation::Error>& raised);
    // False when the record does not pass; a Check hook that raised leaves its error in raised.
    bool ValidateRecordForm(std::optional<Automation::Error>& raised);
    // False: stay on the record. saved tells whether the record was stored on the way.
    bool AskSaveChanges(bool& saved);
    void Navigate(int32_t direction);
    void Unload();
    QWidget* Control(const QString& name) const;
    void RequeryLists();
    QString FormName() const;
    // A hook's answer; one that raises shows the road's error box and answers False.
    template <typename Hook>
    bool CallHook(Hook&& hook, const char* title, const char* source);
    // A hook of the save road: one that raises answers False and leaves its error in raised,
    // shown once the road's transaction is rolled back.
    template <typename Hook>
    bool CallSaveHook(Hook&& hook, std::optional<Automation::Error>& raised);

    QPointer<QDialog> m_form;
    IDetailFormHooks* m_hooks = nullptr;
    IRecordForm* m_recordForm = nullptr;
    VXDatabase::CDatabase* m_database = nullptr;
    VXDatabase::CDataObjectPtr m_dataObject;
    IParentForm* m_parentForm = nullptr;
    int32_t m_mode = 0;
    QString m_topic;
    int32_t m_primaryKey = 0;
    QString m_focusFirstControl;
    QString m_focusNextControl;
    std::unique_ptr<CDAOFormBinder> m_binder;
    bool m_errorHandler = false;
    std::array<Dao::Recordset, 6> m_lists;
    QPointer<QWidget> m_rememberedControl;
};
