// The sub-dialogs of a record form that have no record of their own: the meet director's and a
// pilot's address and the pilot configuration. While one is open it points the parent form's
// binder at its own controls, so its boxes show and take fields of the parent's record; however
// it closes (OK, Cancel, Esc, the close box, a failed load) the binder is pointed back at the
// parent. What it changes thus reaches the file only when the parent form saves.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class CDAOFormBinder;

class CBinderSubDialog : public QDialog {
    Q_OBJECT
public:
    explicit CBinderSubDialog(QWidget* parent = nullptr) : QDialog(parent) {}
    ~CBinderSubDialog() override;

    CDAOFormBinder* FormBinder() const { return m_binder; }
    void setFormBinder(CDAOFormBinder* binder) { m_binder = binder; }
    QWidget* ParentForm() const { return m_parentForm; }
    void setParentForm(QWidget* parent) { m_parentForm = parent; }
    bool InputEnabled() const { return m_inputEnabled; }
    void setInputEnabled(bool enabled) { m_inputEnabled = enabled; }

    // Loads and shows the dialog modally; returns when it closed. A dialog whose load failed has
    // shown the error box and is not shown.
    void Show();
    // The load alone, for the tests that show the dialog without a modal loop.
    bool Load();

    void done(int result) override;

protected:
    // The dialog's own load steps; the binder is pointed here by PointBinderHere.
    virtual void FormLoad() = 0;
    virtual void cmdOK_Click() = 0;
    // Fills the dialog's bound controls from the parent's record and sets their lengths.
    void PointBinderHere();
    // Wires OK, Cancel and Help.
    void ConnectButtons();
    // Writes the dialog's controls into the parent's record and marks the parent's binder when they
    // changed it: the parent's own controls do not show these fields, so without the mark the
    // parent would take the change for none (close on OK of a file it may not write, move to
    // another record without asking) and drop it without a word.
    void SaveToRecord();
    bool Guarded(const QString& handler, const std::function<void()>& work);

private:
    void PointBinderBack();

    CDAOFormBinder* m_binder = nullptr;
    QPointer<QWidget> m_parentForm;
    bool m_inputEnabled = true;
};
