// The read-only switch of the plug-in dialogs: a dialog that only shows a finished competition's
// settings keeps its Cancel button alone usable.
#pragma once

#include <QString>

class QWidget;

namespace modTools {

// Disables every control of the form (FormControls.h) whose name is none of the seven; a control
// array's members are matched by their numbered names. Empty names match nothing.
void DisableControlsExcept(QWidget* form, const QString& strName1, const QString& strName2 = {},
                           const QString& strName3 = {}, const QString& strName4 = {}, const QString& strName5 = {},
                           const QString& strName6 = {}, const QString& strName7 = {});

} // namespace modTools
