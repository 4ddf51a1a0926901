// The program's message box, busy pointer and remark sink (see ProgramServices.h).
#include "ProgramServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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
    return box;
}

int CProgramMessageBox::MsgBox(const QString& prompt, int style, const QString& title)
{
    std::unique_ptr<QMessageBox> box = MakeBox(prompt, style, title, QApplication::activeWindow());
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
