// The program's message box, busy pointer and remark sink (see ProgramServices.h).
#include "ProgramServices.h"

#include "RunEventGate.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

namespace {

using namespace Automation;

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonSpec> ButtonsOf(int style)
{
    switch (style & 7) {
    case vbOKCancel:
        return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel:
        return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default:
        return {{QMessageBox::Ok, vbOK}};
    }
}

QMessageBox::Icon IconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A text taller than the screen has room for (a refusal naming many rows) scrolls inside the
// box, so that the box, its buttons and every row stay within reach; a shorter one shows as the
// toolkit lays it out.
void FitOnScreen(QMessageBox& box, const QScreen* screen)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid || !screen)
        return;
    const QRect room = screen->availableGeometry();
    // The width the toolkit wraps a long text at, and what the box needs besides its text:
    // the buttons, the margins, and the window system's frame with its title bar.
    const int wrapWidth = std::min(room.width() / 2, 500);
    const QFontMetrics metrics(label->font());
    const QRect natural = metrics.boundingRect(QRect(0, 0, room.width(), 0), Qt::AlignLeft, label->text());
    const int textHeight = natural.width() <= wrapWidth
                               ? natural.height()
                               : metrics.boundingRect(QRect(0, 0, wrapWidth, 0), Qt::TextWordWrap, label->text()).height();
    int besides = grid->contentsMargins().top() + grid->contentsMargins().bottom() + 2 * grid->verticalSpacing();
    if (auto* buttons = box.findChild<QDialogButtonBox*>())
        besides += buttons->sizeHint().height();
    besides += 2 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int textRoom = room.height() - besides;
    if (textHeight <= textRoom || textRoom <= 0)
        return;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(label);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("scrMessageText"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label->setWordWrap(true);
    area->setWidget(label);
    const int scrollBar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    area->setMinimumWidth(std::min(natural.width(), std::max(wrapWidth, room.width() / 2)) + scrollBar + 4);
    area->setFixedHeight(textRoom);
    grid->addWidget(area, row, column, rowSpan, columnSpan);
}

} // namespace

std::unique_ptr<QMessageBox> CProgramMessageBox::MakeBox(const QString& prompt, int style, const QString& title,
                                                          QWidget* parent)
{
    QString text = prompt;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    auto box = std::make_unique<QMessageBox>(IconOf(style), title.isEmpty() ? QStringLiteral("Vexal") : title, text,
                                             QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("MsgBox"));
    const QList<ButtonSpec> buttons = ButtonsOf(style);
    for (const ButtonSpec& item : buttons)
        box->addButton(item.button);
    const int defaultIndex = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    box->setDefaultButton(buttons.value(defaultIndex, buttons.first()).button);
    // The close box and Escape answer Cancel where there is one, No where there is none, and OK
    // on a box of one button, as the runtime's box did.
    for (const ButtonSpec& item : buttons) {
        if (item.answer == vbCancel || (item.answer == vbNo && buttons.size() == 2) || buttons.size() == 1)
            box->setEscapeButton(item.button);
    }
    FitOnScreen(*box, parent ? parent->screen() : QGuiApplication::primaryScreen());
    return box;
}

int CProgramMessageBox::MsgBox(const QString& prompt, int style, const QString& title)
{
    // A run window steps aside while the box is open (CRunWindow), so it is no owner for it.
    QWidget* owner = QApplication::activeWindow();
    while (qobject_cast<CRunWindow*>(owner))
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    std::unique_ptr<QMessageBox> box = MakeBox(prompt, style, title, owner);
    // A message box comes with the normal pointer even in the middle of a busy command.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int clicked = box->exec();
    if (busy)
        QApplication::restoreOverrideCursor();
    const QList<ButtonSpec> buttons = ButtonsOf(style);
    for (const ButtonSpec& item : buttons) {
        if (item.button == clicked)
            return item.answer;
    }
    return buttons.size() > 1 && buttons.last().answer == vbCancel ? vbCancel : buttons.first().answer;
}

void CProgramBusyCursor::SetBusy(bool busy)
{
    if (busy && !m_busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!busy) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    m_busy = busy;
}

void CProgramRemarkSink::AddRemark(const QString& text)
{
    m_remarks.append(text);
}

void CProgramRemarkSink::ShowCollected(Automation::IMessageBox& box)
{
    if (m_remarks.isEmpty())
        return;
    const QString text = m_remarks.join(u'\n');
    m_remarks.clear();
    box.MsgBox(text, vbInformation);
}
