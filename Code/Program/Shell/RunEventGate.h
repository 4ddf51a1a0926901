// Letting pending window events through in the middle of a long run, without letting the user
// act in another window. The progress and wait windows call this at every step so that the
// program repaints and Cancel is clicked; a click, key or close request for any other window of
// the program, shown or not, is dropped meanwhile, since a command or a close box run from there
// could close the very file the run is writing.
#pragma once

class QWidget;

namespace RunEventGate {

// Processes the pending events; input and close requests reach only the run's own window (none
// when it is null). Calls nest: an inner call keeps the outer call's window.
void ProcessEvents(QWidget* runWindow);

} // namespace RunEventGate
