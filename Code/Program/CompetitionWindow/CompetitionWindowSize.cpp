// The competition window's size in the main window's workspace (see CompetitionMDIForm.h). The
// window places its controls itself and so gives the workspace no size of its own to open at:
// it opens at the size it had when a competition window was last closed, else filling most of
// the workspace. The size is kept in the settings as the window's form state, in twips.
#include "CompetitionMDIForm.h"

#include "CFormStateSaver.h"
#include "modMain.h"

#include <CSettings.h>
#include <Twips.h>

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>

#include <functional>

namespace {

const QString kStateName = QStringLiteral("CompetitionMDIForm");

// A size kept smaller than this shows too little of the tree, the list and the panel to be
// the one a director wants back; the window then fills the workspace as at the first start.
constexpr int kSmallestWidth = 400;
constexpr int kSmallestHeight = 300;

// How much of the workspace a window without a kept size takes, in tenths of each side.
constexpr int kTenthsOfWorkspace = 9;

struct KeptSize {
    int width = 0; // twips, 0 when none is kept
    int height = 0;
    bool maximized = false;
};

KeptSize ReadKeptSize()
{
    const QMap<QString, int> numbers = KeptFormNumbers(kStateName);
    KeptSize kept;
    kept.width = numbers.value(QStringLiteral("Width"));
    kept.height = numbers.value(QStringLiteral("Height"));
    kept.maximized = numbers.value(QStringLiteral("WindowState")) == 2;
    return kept;
}

void WriteKeptSize(const KeptSize& kept)
{
    modMain::AppSettings->SaveFormState(kStateName, QStringLiteral("Width=%1;Height=%2;WindowState=%3")
                                                        .arg(kept.width)
                                                        .arg(kept.height)
                                                        .arg(kept.maximized ? 2 : 0));
}

// The size a window opens at in a workspace whose free area is room.
QSize OpeningSize(const KeptSize& kept, const QSize& room)
{
    QSize size(Twips::ToPixels(kept.width), Twips::ToPixels(kept.height));
    if (size.width() < kSmallestWidth || size.height() < kSmallestHeight)
        size = room * kTenthsOfWorkspace / 10;
    return size.boundedTo(room);
}

// Where a window opens: the windows open beside it cascade, each a title bar further down and
// to the right, as long as the window keeps its size there; else it starts at the corner again.
QRect OpeningGeometry(QMdiSubWindow* sub, const KeptSize& kept, const QSize& room)
{
    int others = 0;
    for (QMdiSubWindow* other : sub->mdiArea()->subWindowList()) {
        if (other != sub && !other->isHidden() && !other->isMinimized())
            ++others;
    }
    const QSize size = OpeningSize(kept, room);
    const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    QPoint at(step * others, step * others);
    if (at.x() + size.width() > room.width() || at.y() + size.height() > room.height())
        at = QPoint(0, 0);
    return QRect(at, size);
}

// Runs the work once, when the watched widget is first shown: a workspace that is not on the
// screen yet (the latest file reopened while the main window loads) has no size to measure.
class WhenShown final : public QObject {
public:
    WhenShown(QWidget* watched, std::function<void()> work) : QObject(watched), m_work(std::move(work))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            const std::function<void()> work = std::move(m_work);
            deleteLater();
            work();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_work;
};

} // namespace

void CompetitionMDIForm::RestoreWindowSize()
{
    QMdiSubWindow* sub = m_subWindow;
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    const KeptSize kept = ReadKeptSize();
    QWidget* room = area->viewport();
    // The size first, so that a maximised window restored later comes back at it.
    const auto place = [sub = QPointer<QMdiSubWindow>(sub), room, kept] {
        if (!sub || sub->isMaximized() || sub->isMinimized())
            return;
        sub->setGeometry(OpeningGeometry(sub, kept, room->size()));
        if (kept.maximized)
            sub->setWindowState(sub->windowState() | Qt::WindowMaximized);
    };
    if (room->isVisible())
        place();
    else
        new WhenShown(room, place);
}

void CompetitionMDIForm::SaveWindowSize()
{
    QMdiSubWindow* sub = m_subWindow;
    // A minimised window has no size worth keeping; a maximised one keeps the size it had
    // before, for the time it is restored.
    if (!sub || sub->isMinimized() || !sub->isVisible())
        return;
    KeptSize kept = ReadKeptSize();
    kept.maximized = sub->isMaximized();
    if (!kept.maximized) {
        kept.width = Twips::FromPixels(sub->width());
        kept.height = Twips::FromPixels(sub->height());
    }
    WriteKeptSize(kept);
}
