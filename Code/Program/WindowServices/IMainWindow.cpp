/*
 * Keeps the one frame pointer: SetInstance stores it, Instance returns it, null before.
 */
#include "IMainWindow.h"

namespace {

IMainWindow* g_frame = nullptr;

} // namespace

IMainWindow* IMainWindow::Instance()
{
    return g_frame;
}

void IMainWindow::SetInstance(IMainWindow* frame)
{
    g_frame = frame;
}
