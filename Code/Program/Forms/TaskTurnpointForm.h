// The dialog in which the task form adds or edits one turnpoint of a task: the catalogue
// turnpoint (of the task's position type), the time gate and its radius, and for a task of
// circled distances the distance from the previous turnpoint. It works on the task's collection
// in memory and writes nothing to the file: the task form stores the collection with the task.
#pragma once

#include "CDAOFormBinder.h"

#include <CDataObjectCollection.h>

#include <Automation/Variant.h>
#include <Dao/Recordset.h>

#include <QDialog>
#include <QString>

#include <memory>

class VXPositionControl;

namespace VXDatabase {
class CDatabase;
}

namespace Ui {
class TaskTurnpointForm;
}

class TaskTurnpointForm : public QDialog {
    Q_OBJECT
public:
    explicit TaskTurnpointForm(QWidget* parent = nullptr);
    ~TaskTurnpointForm() override;

    void setDatabase(VXDatabase::CDatabase* database) { m_database = database; }
    // The member edited: the collection's own member in mode 1 (changed in place), a new
    // doTaskTurnpoint in mode 0.
    void setDataObject(const VXDatabase::CDataObjectPtr& dobj) { m_dataObject = dobj; }
    const VXDatabase::CDataObjectCollectionPtr& DataObjectCollection() const { return m_collection; }
    void setDataObjectCollection(const VXDatabase::CDataObjectCollectionPtr& c) { m_collection = c; }
    void setMode(int32_t mode) { m_mode = mode; }
    // "GEO", "UTM", "SWG", "ABM" or "CIR".
    void setTaskPositionType(const QString& code) { m_taskPositionType = code; }
    void setInputEnabled(bool enabled) { m_inputEnabled = enabled; }
    // After the dialog: whether OK changed the member; False after Cancel.
    bool Modified() const { return m_modified; }

    // The load; False when it failed (the error box has been shown). Show runs it before the
    // modal loop; tests run it and show the dialog without a loop.
    bool Load();
    void Show();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormLoad();
    QString Text(const char* key) const;
    VXPositionControl* Position() const;
    void ShowSelectedTurnpoint();
    bool ValidateTaskTurnpoint();
    bool SaveTaskTurnpoint();
    void cmdOK_Click();
    void cboTime_Click();
    void Guarded(const QString& handler, const std::function<void()>& work);

    std::unique_ptr<Ui::TaskTurnpointForm> m_ui;
    VXDatabase::CDatabase* m_database = nullptr;
    VXDatabase::CDataObjectPtr m_dataObject;
    VXDatabase::CDataObjectCollectionPtr m_collection;
    int32_t m_mode = 0;
    QString m_taskPositionType;
    bool m_inputEnabled = true;
    bool m_modified = false;
    CDAOFormBinder m_binder;
    Dao::Recordset m_turnpoints;
    // The trnPk of the catalogue turnpoint whose position is shown, -1 for none.
    int32_t m_shownTurnpoint = -1;
    // The member's radius before the dialog, 0 for none.
    double m_circleBefore = 0.0;
    bool m_unloaded = false;
};
