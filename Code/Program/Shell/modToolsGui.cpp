// Opening goes through the desktop service with a file URL, so the path is never read by a shell
// and a name with blanks or quotes opens the file it names.
#include "modToolsGui.h"

#include "Automation/Error.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace modTools {

bool ShellOpenDocument(QWidget* owner, const QString& path)
{
    Q_UNUSED(owner);
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CopyTopLeft(const QWidget* source, QWidget* target)
{
    if (!source || !target) {
        Automation::Raise(91, QStringLiteral("modTools.CopyTopLeft"),
                          QStringLiteral("Object variable or With block variable not set"));
    }
    target->move(source->pos());
}

} // namespace modTools
