// The help display (see modHelp.h): the help window over the help file, found by context number or
// window name, and the two ways of asking for it without a button, F1 and What's This.
#include "modHelp.h"

#include "HelpWindow.h"
#include "modErrorBox.h"
#include "modMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWhatsThis>
#include <QWidget>

namespace modHelp {

namespace {

const QString kContentsTopic = QStringLiteral("contents");
const QString kUsingHelpTopic = QStringLiteral("usinghelp");

HelpWindow* TheHelpWindow()
{
    return HelpWindow::Open(modMain::HelpFilePath);
}

// The topic of the widget in the open help: the nearest context number or page-holding window
// name, from the widget outwards.
QString TopicIn(const HelpWindow& help, const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant id = w->property(HelpContextProperty);
        if (id.isValid() && id.toInt() != 0)
            return QString::number(id.toInt());
        if (!w->objectName().isEmpty() && help.PageOf(w->objectName()).isValid())
            return w->objectName();
    }
    return {};
}

void ShowTopic(const QString& topic)
{
    if (HelpWindow* help = TheHelpWindow())
        help->ShowTopic(topic.isEmpty() ? kContentsTopic : topic);
}

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool whatsThis = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The release of the click that ended the mode is still the help's.
        if (m_swallowRelease && qobject_cast<QWidget*>(watched)) {
            if (event->type() == QEvent::MouseButtonRelease) {
                m_swallowRelease = false;
                return true;
            }
            if (event->type() == QEvent::MouseButtonDblClick)
                return true;
        }
        // The What's This button of a title bar asks the application for the mode: the program's
        // own, so that the click that follows opens the program's help.
        if (event->type() == QEvent::EnterWhatsThisMode) {
            if (watched == qApp) {
                EnterWhatsThisMode();
                return true;
            }
            // Qt's own mode, entered by a title bar for its window, tells the windows; it would
            // show Qt's empty What's This text. Left once the telling is over.
            if (QWhatsThis::inWhatsThisMode() && !m_takingOver) {
                m_takingOver = true;
                QTimer::singleShot(0, this, [this] {
                    m_takingOver = false;
                    QWhatsThis::leaveWhatsThisMode();
                    EnterWhatsThisMode();
                });
            }
            return false;
        }
        if (event->type() == QEvent::Polish)
            OfferWhatsThisButton(watched);
        if (whatsThis)
            return WhatsThisEvent(watched, event);
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        const Qt::KeyboardModifiers held = static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier;
        if (held != Qt::NoModifier && held != Qt::ShiftModifier)
            return false;
        // The first widget the key reaches answers it; taking the event ends its way up the parents.
        QWidget* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        // Shift+F1 is What's This in every window, a dialog open for its input too, where the
        // main window's menu and toolbar cannot be reached.
        if (held == Qt::ShiftModifier)
            EnterWhatsThisMode();
        else
            modTools::Guarded(QStringLiteral("Vexal.modHelp.F1"), [widget] { ShowHelpOf(widget); });
        return true;
    }

private:
    // A dialog holds the input while it is open, and the main window's What's This cannot be
    // reached: a dialog with a topic of its own carries the button in its title bar. The flag is
    // set before the dialog first shows, as its window is made.
    static void OfferWhatsThisButton(QObject* watched)
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || dialog->isVisible()
            || dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint))
            return;
        // The dialog's own number or a Help button says it has a topic; the window it lies over does not.
        if (!dialog->property(HelpContextProperty).isValid() && !dialog->findChild<QAbstractButton*>(QStringLiteral("cmdHelp")))
            return;
        dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    }

    // In the mode every click goes to the help instead of the control under the pointer: the
    // press opens the control's topic, its release and a double click are swallowed with it.
    bool WhatsThisEvent(QObject* watched, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            QWidget* widget = qobject_cast<QWidget*>(watched);
            if (!widget)
                return false;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_swallowRelease = true;
                LeaveWhatsThisMode();
                modTools::Guarded(QStringLiteral("Vexal.modHelp.WhatsThis"), [widget] { ShowHelpOf(widget); });
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return qobject_cast<QWidget*>(watched) != nullptr;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                LeaveWhatsThisMode();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    bool m_swallowRelease = false;
    bool m_takingOver = false;
};

QPointer<HelpKeyFilter> g_filter;

} // namespace

void ShowHelp(QWidget* owner, int contextId)
{
    HelpWindow* help = TheHelpWindow();
    if (!help)
        return;
    const QString topic = contextId != 0 ? QString::number(contextId) : TopicIn(*help, owner);
    help->ShowTopic(topic.isEmpty() ? kContentsTopic : topic);
}

QString HelpTopicOf(const QWidget* widget)
{
    HelpWindow* help = TheHelpWindow();
    return help ? TopicIn(*help, widget) : QString();
}

void ShowHelpOf(const QWidget* widget)
{
    ShowTopic(HelpTopicOf(widget));
}

void ShowHelpTab(HelpTab tab)
{
    if (HelpWindow* help = TheHelpWindow())
        help->ShowTab(static_cast<HelpWindow::Tab>(tab));
}

void ShowHelpOnHelp()
{
    ShowTopic(kUsingHelpTopic);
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

void EnterWhatsThisMode()
{
    InstallHelpKey();
    if (!g_filter || g_filter->whatsThis)
        return;
    g_filter->whatsThis = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void LeaveWhatsThisMode()
{
    if (!g_filter || !g_filter->whatsThis)
        return;
    g_filter->whatsThis = false;
    QApplication::restoreOverrideCursor();
}

bool InWhatsThisMode()
{
    return g_filter && g_filter->whatsThis;
}

} // namespace modHelp
