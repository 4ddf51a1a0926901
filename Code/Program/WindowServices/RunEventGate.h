// Letting pending window events through in the middle of a long run, without letting the user
// act in another window. The progress and wait windows call this at every step so that the
// program repaints and Cancel is clicked; a click, key or close request for any other window of
// the program, shown or not, is dropped meanwhile, since a command or a close box run from there
// could close the very file the run is writing. CRunWindow is the base of those two windows.
#pragma once

#include <Automation/UserInterface.h>

#include <QDialog>
#include <QList>
#include <QPointer>

class QWidget;

namespace RunEventGate {

// Processes the pending events; input and close requests reach only the run's own window (none
// when it is null). Calls nest: an inner call keeps the outer call's window.
void ProcessEvents(QWidget* runWindow);

} // namespace RunEventGate

// The window of a long run (progress, wait): the run owns it and closes it when it ends; the
// close box and Escape would only hide the state of a run that goes on, so they do nothing.
// While a run window stands open, any other dialog that shows (a question, a message, a file
// chooser, the plug-ins' own as well as the program's) puts the run windows aside until it
// closes, as RunWindowsAside does: the program never waits for the user behind a window that
// says "please wait".
class CRunWindow : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // A run that hides or shows its window while it stands aside decides for itself: the window
    // is then not shown again when the question closes.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    friend class RunWindowsAside;
    bool m_aside = false;
};

// While it lives, the run windows that stand open are hidden, and they are shown again when it
// goes: a run's message or question stands alone, not behind a window that says "please wait"
// while the program waits for the user.
class RunWindowsAside {
public:
    RunWindowsAside();
    ~RunWindowsAside();
    RunWindowsAside(const RunWindowsAside&) = delete;
    RunWindowsAside& operator=(const RunWindowsAside&) = delete;

private:
    QList<QPointer<CRunWindow>> m_hidden;
};

// A message box that shows each of a run's messages with the run windows aside.
class RunMessageBox final : public Automation::IMessageBox {
public:
    explicit RunMessageBox(Automation::IMessageBox& box) : m_box(box) {}
    int MsgBox(const QString& prompt, int style = Automation::vbOKOnly, const QString& title = QString()) override;

private:
    Automation::IMessageBox& m_box;
};
