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
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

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

// A text taller than the screen has room for (a refusal naming many rows), or one holding a word
// wider than the box (a long path), shows in a view of its own inside the box: the rows scroll,
// and a word that does not fit breaks inside, so that the box, its buttons and every letter stay
// within reach. A shorter text shows as the toolkit lays it out. The box's own label keeps the
// text, for its copy to the clipboard and for whoever reads the box's text.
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
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, wrapWidth, 0), Qt::TextWordWrap, label->text());
    const int textHeight = natural.width() <= wrapWidth ? natural.height() : wrapped.height();
    const int textWidth = std::min(natural.width(), std::max(wrapWidth, room.width() / 2));
    int besides = grid->contentsMargins().top() + grid->contentsMargins().bottom() + 2 * grid->verticalSpacing();
    if (auto* buttons = box.findChild<QDialogButtonBox*>())
        besides += buttons->sizeHint().height();
    besides += 2 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int textRoom = room.height() - besides;
    const bool overlongWord = wrapped.width() > textWidth;
    if ((textHeight <= textRoom || textRoom <= 0) && !overlongWord)
        return;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(label);
    label->hide();
    auto* view = new QPlainTextEdit(&box);
    view->setObjectName(QStringLiteral("scrMessageText"));
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setFont(label->font());
    // It reads as the box's own text, not as a box to type into.
    QPalette colours = view->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    view->setPalette(colours);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->document()->setDocumentMargin(0);
    view->setPlainText(label->text());
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setFixedWidth(textWidth + scrollBar + 4);
    // The height of the text as the view breaks it, up to the room the screen has.
    QTextDocument measure;
    measure.setDefaultFont(label->font());
    measure.setDocumentMargin(0);
    QTextOption breaking;
    breaking.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    measure.setDefaultTextOption(breaking);
    measure.setPlainText(label->text());
    measure.setTextWidth(textWidth);
    const int needed = static_cast<int>(std::ceil(measure.size().height())) + metrics.lineSpacing() / 2;
    view->setFixedHeight(textRoom > 0 ? std::min(needed, textRoom) : needed);
    grid->addWidget(view, row, column, rowSpan, columnSpan);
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
