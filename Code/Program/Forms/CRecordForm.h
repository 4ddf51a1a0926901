// The frame every record form shares: the five properties the opener sets, handed on to the
// form's controller; the standard buttons wired to the controller's members; Ctrl+arrow caught
// before any control sees it; the unload through the controller. A form adds its own load
// (FormLoad) and whatever its Part asks beyond the family.
#pragma once

#include "CDetailForm.h"

#include <IRecordForm.h>

#include <QDialog>

#include <functional>

class CRecordForm : public QDialog, public IRecordForm, public IDetailFormHooks {
    Q_OBJECT
public:
    explicit CRecordForm(QWidget* parent = nullptr);
    ~CRecordForm() override;

    void setDatabase(VXDatabase::CDatabase* database) override { m_detail.setDatabase(database); }
    void setMode(int32_t mode) override { m_detail.setMode(mode); }
    void setTopic(const QString& topic) override { m_detail.setTopic(topic); }
    void setPrimaryKey(int32_t key) override { m_detail.setPrimaryKey(key); }
    int32_t PrimaryKey() const override { return m_detail.PrimaryKey(); }
    void setParentForm(IParentForm* parent) override { m_detail.setParentForm(parent); }
    void Show() override;
    QWidget* Widget() override { return this; }

    // The form's load; False when it failed, and the form is then not to be shown. Show runs it
    // before the modal loop; tests run it and show the form without a loop.
    bool Load();
    CDetailForm& Detail() { return m_detail; }

    void done(int result) override;

protected:
    // The form's own load steps, ending with the controller's Form_Load.
    virtual bool FormLoad() = 0;
    // Wires the standard buttons the form has to the controller; "Next" to NextObject.
    void ConnectStandardButtons();
    // The "Next" button: the controller's save road; forms that carry a value over wrap it.
    virtual void NextObject();
    // Runs the work of a handler; an error that escapes it goes to the error box.
    void Guarded(const QString& handler, const std::function<void()>& work);
    // Whether the form hands its keys to the controller first, for Ctrl+arrow record moves; a
    // form whose records have no list to move through leaves every key to its controls.
    void setKeyPreview(bool on) { m_keyPreview = on; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The close box asks about changed controls as a move to another record does.
    void closeEvent(QCloseEvent* event) override;

    CDetailForm m_detail;

private:
    bool m_unloaded = false;
    bool m_keyPreview = true;
};
