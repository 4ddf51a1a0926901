// The read-only switch of the plug-in dialogs (see DisableControlsExcept.h).
#include "DisableControlsExcept.h"

#include <FormControls.h>

#include <QAction>
#include <QWidget>

namespace modTools {

void DisableControlsExcept(QWidget* form, const QString& strName1, const QString& strName2, const QString& strName3,
                           const QString& strName4, const QString& strName5, const QString& strName6,
                           const QString& strName7)
{
    // The seven names go into one array so each control is tested against all of them in one loop.
    const QString kept[] = {strName1, strName2, strName3, strName4, strName5, strName6, strName7};
    for (QObject* control : FormControls(form)) {
        const QString name = control->objectName();
        bool keep = false;
        for (const QString& k : kept)
            keep = keep || (!k.isEmpty() && k == name);
        if (keep)
            continue;
        // Only widgets and actions are disabled; other objects are left alone, and kept controls
        // are not re-enabled, so one disabled earlier stays disabled.
        if (auto* widget = qobject_cast<QWidget*>(control))
            widget->setEnabled(false);
        else if (auto* action = qobject_cast<QAction*>(control))
            action->setEnabled(false);
    }
}

} // namespace modTools
