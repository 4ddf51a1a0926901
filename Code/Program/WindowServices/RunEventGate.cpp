// The event gate of long runs (see RunEventGate.h).
#include "RunEventGate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

namespace RunEventGate {

namespace {

// Only user input and close requests count; paint, timer and layout events always pass, so every
// window still repaints during a run.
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
        // Requests to the run window or its children pass. When the run window is gone or none was
        // given, the pointer is null, and every user request is held back.
        if (m_runWindow && target->window() == m_runWindow)
            return false;
        // Returning true drops the event before it reaches the target.
        event->ignore();
        return true;
    }

private:
    QPointer<QWidget> m_runWindow;
};

// How many ProcessEvents calls are under way; only the outermost call installs a gate.
int g_depth = 0;

} // namespace

void ProcessEvents(QWidget* runWindow)
{
    // A nested call, made by a handler during processing, runs without a second gate, since the
    // outer gate stays installed until the outer call ends.
    if (g_depth > 0) {
        QCoreApplication::processEvents();
        return;
    }
    Gate gate(runWindow);
    qApp->installEventFilter(&gate);
    ++g_depth;
    // The destructor lowers the depth and removes the filter even when a handler throws out of
    // processEvents.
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

namespace {

// Puts the run windows aside for each other dialog that shows while one stands open, and back
// when that dialog hides or goes. Installed on the application with the first run window shown.
class DialogsBesideRuns : public QObject {
public:
    using QObject::QObject;

    // The QPointer makes the watcher a single one, parented to the application; it is made again
    // if it was destroyed, and not at all without an application.
    static void Install()
    {
        static QPointer<DialogsBesideRuns> watch;
        if (!watch && qApp) {
            watch = new DialogsBesideRuns(qApp);
            qApp->installEventFilter(watch);
        }
    }

protected:
    // The filter only watches: it returns false on every path, so each event reaches its target.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        // Run windows themselves and dialogs that are not top-level windows are never put aside.
        if (!dialog || !dialog->isWindow() || qobject_cast<CRunWindow*>(dialog))
            return false;
        if (type == QEvent::Show) {
            // A dialog already recorded keeps its first record, and a record is only made while a
            // run window is visible.
            if (m_aside.count(dialog) == 0 && AnyRunWindowShown()) {
                m_aside.emplace(dialog, std::make_unique<RunWindowsAside>());
                // A dialog destroyed while shown drops its record, whose destructor brings the run
                // windows back.
                connect(dialog, &QObject::destroyed, this, [this, dialog] { m_aside.erase(dialog); });
            }
        } else if (event->spontaneous() == false) {
            // Its hide, not one the window system reports of a minimised window.
            if (m_aside.erase(dialog) > 0)
                disconnect(dialog, &QObject::destroyed, this, nullptr);
        }
        return false;
    }

private:
    static bool AnyRunWindowShown()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<CRunWindow*>(window) && window->isVisible())
                return true;
        }
        return false;
    }

    // One record per dialog; erasing it shows the run windows it hid, while the dialog's hide
    // drops the record and the destroyed connection.
    std::map<QObject*, std::unique_ptr<RunWindowsAside>> m_aside;
};

} // namespace

void CRunWindow::setVisible(bool visible)
{
    // Any show or hide clears the mark, so a window the program hid or showed itself meanwhile is
    // left as it is when the dialog goes.
    m_aside = false;
    QDialog::setVisible(visible);
}

void CRunWindow::showEvent(QShowEvent* event)
{
    // The dialog watcher starts with the first run window shown.
    DialogsBesideRuns::Install();
    QDialog::showEvent(event);
}

void CRunWindow::closeEvent(QCloseEvent* event)
{
    // A close from the window system, such as the close box, is refused; a close the program asks
    // for goes through.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Kept empty, so Escape never closes a run window.
void CRunWindow::reject() {}

RunWindowsAside::RunWindowsAside()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<CRunWindow*>(widget);
        if (window && window->isVisible()) {
            window->hide();
            // The mark is set after hide, because hide calls setVisible, which clears it.
            window->m_aside = true;
            m_hidden << window;
        }
    }
}

RunWindowsAside::~RunWindowsAside()
{
    // Windows destroyed meanwhile are null and skipped; a cleared mark means the window was shown
    // or hidden since.
    for (const QPointer<CRunWindow>& window : m_hidden) {
        if (window && window->m_aside)
            window->show();
    }
}

int RunMessageBox::MsgBox(const QString& prompt, int style, const QString& title)
{
    // The run windows stay hidden while the box is open and come back when this object goes, on
    // return or on an exception.
    const RunWindowsAside aside;
    return m_box.MsgBox(prompt, style, title);
}
