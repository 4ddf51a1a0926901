// A generic Qt plug-in that a test loads into the program's own process, as a director's hands:
// once the main window shows, it opens the help from the Help menu; once the help window shows,
// it chooses File > Quit. Each step is said on standard error for the test to follow.
#include <QAction>
#include <QApplication>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

QWidget* ShownWindow(const char* className)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->inherits(className))
            return window;
    }
    return nullptr;
}

void Say(const char* step)
{
    std::fprintf(stderr, "probe: %s\n", step);
    std::fflush(stderr);
}

} // namespace

class QuitProbe final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "QuitProbe.json")

public:
    QObject* create(const QString&, const QString&) override
    {
        auto* timer = new QTimer;
        timer->setInterval(100);
        connect(timer, &QTimer::timeout, timer, [timer] {
            QWidget* frame = ShownWindow("MainForm");
            if (!frame)
                return;
            if (!ShownWindow("HelpWindow")) {
                if (!timer->property("helpAsked").toBool()) {
                    if (auto* contents = frame->findChild<QAction*>(QStringLiteral("mnuHelpContents"))) {
                        timer->setProperty("helpAsked", true);
                        contents->trigger();
                    }
                }
                return;
            }
            Say("help shown");
            timer->stop();
            if (auto* quit = frame->findChild<QAction*>(QStringLiteral("mnuFileQuit"))) {
                Say("quit chosen");
                quit->trigger();
            }
        });
        timer->start();
        return timer;
    }
};

#include "QuitProbe.moc"
