#include "TextInputGuard.h"

#include <Clipboard/PastedText.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace TextInputGuard {

namespace {

const char* const kGuarded = "vxTextInputGuarded";

void GuardLineEdit(QLineEdit* box)
{
    // Only what the user enters: a text the program sets is the record's own.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString plain = Clipboard::PlainText(text, false);
        if (plain == text)
            return;
        const int cursor = box->cursorPosition();
        box->setText(plain);
        box->setModified(true);
        box->setCursorPosition(cursor);
    });
}

// The characters inserted between from and to, each foreign one replaced by a space.
void CleanRange(QTextDocument* document, int from, int to)
{
    QString text;
    for (int i = from; i < to; ++i)
        text += document->characterAt(i);
    QTextCursor cursor(document);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!Clipboard::IsForeignCharacter(text, i, true))
            continue;
        cursor.setPosition(from + int(i));
        cursor.setPosition(from + int(i) + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral(" "));
    }
}

// The user's paste or drop into a text area: a change that becomes a step of the undo history.
// A text the program sets leaves no step behind (it clears the history). The document tells of
// the step and of the change in either order, and is changed again only after both.
void GuardTextArea(QWidget* area, QTextDocument* document)
{
    struct Pending : QObject {
        using QObject::QObject;
        int from = -1, to = -1;
        bool userStep = false, queued = false;
    };
    auto* pending = new Pending(area);
    const QPointer<QTextDocument> guarded(document);
    const auto settleLater = [pending, guarded] {
        if (pending->queued)
            return;
        pending->queued = true;
        QMetaObject::invokeMethod(
            pending,
            [pending, guarded] {
                const int from = pending->from, to = pending->to;
                const bool user = pending->userStep;
                pending->from = pending->to = -1;
                pending->userStep = pending->queued = false;
                if (user && guarded && guarded->availableUndoSteps() > 0 && from >= 0 && to > from)
                    CleanRange(guarded, from, std::min(to, guarded->characterCount()));
            },
            Qt::QueuedConnection);
    };
    QObject::connect(document, &QTextDocument::contentsChange, pending, [pending, settleLater](int position, int, int added) {
        pending->from = pending->from < 0 ? position : std::min(pending->from, position);
        pending->to = std::max(pending->to, position + added);
        settleLater();
    });
    QObject::connect(document, &QTextDocument::undoCommandAdded, pending, [pending, settleLater] {
        pending->userStep = true;
        settleLater();
    });
}

class Guard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && !watched->property(kGuarded).toBool()) {
            if (auto* box = qobject_cast<QLineEdit*>(watched)) {
                watched->setProperty(kGuarded, true);
                GuardLineEdit(box);
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched)) {
                watched->setProperty(kGuarded, true);
                GuardTextArea(plain, plain->document());
            } else if (auto* rich = qobject_cast<QTextEdit*>(watched)) {
                watched->setProperty(kGuarded, true);
                GuardTextArea(rich, rich->document());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void Install()
{
    static Guard* guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new Guard(qApp);
    qApp->installEventFilter(guard);
}

} // namespace TextInputGuard
