// Keeps control characters out of the program's text boxes. Typing cannot enter them, but paste
// and drag hand in whatever another program put on the clipboard; in such free text each one
// becomes a space, in one-line boxes tabs and line breaks too, as soon as it is inserted. Every
// text box of every window is guarded from the moment it is first shown.
#pragma once

#include <QObject>

namespace TextInputGuard {

// Guards every text box the application shows from now on.
void Install();

} // namespace TextInputGuard
