// The event gate of long runs (see RunEventGate.h).
#include "RunEventGate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace RunEventGate {

namespace {

bool IsUserRequest(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

class Gate : public QObject {
public:
    explicit Gate(QWidget* runWindow) : m_runWindow(runWindow) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsUserRequest(event->type()))
            return false;
        QWidget* target = qobject_cast<QWidget*>(watched);
        // What the platform hands a native window reaches its widget next, and is judged there.
        if (!target)
            return false;
        if (m_runWindow && target->window() == m_runWindow)
            return false;
        event->ignore();
        return true;
    }

private:
    QPointer<QWidget> m_runWindow;
};

int g_depth = 0;

} // namespace

void ProcessEvents(QWidget* runWindow)
{
    if (g_depth > 0) {
        QCoreApplication::processEvents();
        return;
    }
    Gate gate(runWindow);
    qApp->installEventFilter(&gate);
    ++g_depth;
    struct Leave {
        Gate& gate;
        ~Leave()
        {
            --g_depth;
            qApp->removeEventFilter(&gate);
        }
    } leave{gate};
    QCoreApplication::processEvents();
}

} // namespace RunEventGate

void CRunWindow::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void CRunWindow::reject() {}

RunWindowsAside::RunWindowsAside()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<CRunWindow*>(window) && window->isVisible()) {
            window->hide();
            m_hidden << window;
        }
    }
}

RunWindowsAside::~RunWindowsAside()
{
    for (const QPointer<QWidget>& window : m_hidden) {
        if (window)
            window->show();
    }
}

int RunMessageBox::MsgBox(const QString& prompt, int style, const QString& title)
{
    const RunWindowsAside aside;
    return m_box.MsgBox(prompt, style, title);
}
