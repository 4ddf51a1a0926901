// The help display (see modHelp.h). The help pages themselves are not written yet; the file
// names and context numbers are what the pages will be found by.
#include "modHelp.h"

#include "modErrorBox.h"
#include "modMain.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace modHelp {

namespace {

QString HelpText(const QString& key, const QString& english)
{
    const QString text = modMain::AppLanguage ? modMain::AppLanguage->LoadString(QStringLiteral("HelpDisplay"), key)
                                              : QStringLiteral("?");
    return text == QLatin1String("?") ? english : text;
}

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
            return false;
        // The first widget the key reaches answers it; taking the event ends its way up the parents.
        QWidget* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        modTools::Guarded(QStringLiteral("Vexal.modHelp.F1"),
                          [widget] { ShowHelp(widget->window(), HelpContextOf(widget)); });
        return true;
    }
};

QPointer<HelpKeyFilter> g_filter;

} // namespace

void ShowHelp(QWidget* owner, int contextId)
{
    const QString path = modMain::HelpFilePath;
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile()) {
        modMain::AppMessageBox().MsgBox(
            HelpText(QStringLiteral("MessageNoHelpFile"), QStringLiteral("The help file %s is not installed."))
                .replace(QLatin1String("%s"), path),
            Automation::vbExclamation);
        return;
    }
    QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    if (contextId != 0)
        url.setFragment(QString::number(contextId));
    if (!QDesktopServices::openUrl(url)) {
        modMain::AppMessageBox().MsgBox(
            HelpText(QStringLiteral("MessageNoHelpViewer"), QStringLiteral("No program could open the help file %s."))
                .replace(QLatin1String("%s"), path),
            Automation::vbExclamation);
    }
    Q_UNUSED(owner);
}

int HelpContextOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant id = w->property(HelpContextProperty);
        if (id.isValid())
            return id.toInt();
    }
    return 0;
}

void InstallHelpKey()
{
    if (g_filter || !qApp)
        return;
    g_filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(g_filter);
}

} // namespace modHelp
