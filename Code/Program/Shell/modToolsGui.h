// The routines of the tools module that need the window system: opening a document with the
// desktop's program for it, and placing one window where another stands. The rest of the module
// is in the VXTools library, free of windows.
#pragma once

#include <QString>

class QWidget;

namespace modTools {

// True when the desktop accepted the document. The owner is kept for the callers' sake; the
// desktop service shows its program on its own.
bool ShellOpenDocument(QWidget* owner, const QString& path);

// The target takes the source's position (its Top and Left).
void CopyTopLeft(const QWidget* source, QWidget* target);

} // namespace modTools
