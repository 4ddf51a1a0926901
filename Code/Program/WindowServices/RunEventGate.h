// Letting pending window events through in the middle of a long run, without letting the user
// act in another window. The progress and wait windows call this at every step so that the
// program repaints and Cancel is clicked; a click, key or close request for any other window of
// the program, shown or not, is dropped meanwhile, since a command or a close box run from there
// could close the very file the run is writing. CRunWindow is the base of those two windows.
#pragma once

#include <QDialog>

class QWidget;

namespace RunEventGate {

// Processes the pending events; input and close requests reach only the run's own window (none
// when it is null). Calls nest: an inner call keeps the outer call's window.
void ProcessEvents(QWidget* runWindow);

} // namespace RunEventGate

// The window of a long run (progress, wait): the run owns it and closes it when it ends; the
// close box and Escape would only hide the state of a run that goes on, so they do nothing.
class CRunWindow : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};
