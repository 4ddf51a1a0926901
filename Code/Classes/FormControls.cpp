// Walking a window's controls (see FormControls.h).
#include "FormControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>

#include <QSet>

#include <functional>
#include <optional>

namespace {

bool IsQtInternal(const QObject* object)
{
    const QString name = object->objectName();
    return name.isEmpty() || name.startsWith(QLatin1String("qt_"));
}

// Containers whose children are the form's own controls. Only Qt's plain container classes
// qualify, by exact class: a subclass is a control of ours with inner parts of its own.
bool IsPlainContainer(const QWidget* widget)
{
    static const QList<QByteArray> kinds = {"QWidget",       "QFrame",    "QGroupBox", "QSplitter",
                                            "QStackedWidget", "QToolBox", "QDockWidget", "QMenuBar",
                                            "QMenu"};
    return kinds.contains(QByteArray(widget->metaObject()->className()));
}

void Collect(const QObject* parent, QList<QObject*>& out);

void CollectWidget(QWidget* widget, QList<QObject*>& out)
{
    if (!IsQtInternal(widget))
        out.append(widget);
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        if (QByteArray(tabs->metaObject()->className()) != "QTabWidget")
            return;
        for (int i = 0; i < tabs->count(); ++i)
            CollectWidget(tabs->widget(i), out);
    } else if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
        if (QByteArray(scroll->metaObject()->className()) == "QScrollArea" && scroll->widget())
            CollectWidget(scroll->widget(), out);
    } else if (IsPlainContainer(widget)) {
        Collect(widget, out);
    }
}

void Collect(const QObject* parent, QList<QObject*>& out)
{
    for (QObject* child : parent->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            // A popup menu is a window to Qt but part of its form.
            if (widget->isWindow() && !qobject_cast<QMenu*>(widget))
                continue;
            CollectWidget(widget, out);
        } else if (auto* action = qobject_cast<QAction*>(child)) {
            if (!IsQtInternal(action) && !action->isSeparator())
                out.append(action);
        }
    }
}

} // namespace

QList<QObject*> FormControls(const QWidget* form)
{
    QList<QObject*> controls;
    if (form)
        Collect(form, controls);
    return controls;
}

QString ControlArrayName(const QString& objectName)
{
    const qsizetype underscore = objectName.lastIndexOf(u'_');
    if (underscore <= 0 || underscore == objectName.size() - 1)
        return objectName;
    for (qsizetype i = underscore + 1; i < objectName.size(); ++i) {
        const QChar c = objectName.at(i);
        if (c < u'0' || c > u'9')
            return objectName;
    }
    return objectName.left(underscore);
}

QObject* FindFormControl(const QWidget* form, const QString& objectName)
{
    for (QObject* control : FormControls(form)) {
        if (control->objectName() == objectName)
            return control;
    }
    return nullptr;
}

namespace {

// Where the access key's "&" stands in a text ("&&" is a plain "&"), or -1.
qsizetype AccessKeyAt(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

QChar AccessKeyOf(const QString& text)
{
    const qsizetype at = AccessKeyAt(text);
    return at < 0 ? QChar() : text[at + 1].toLower();
}

// The text of a control that can carry an access key, and how to set it again.
struct KeyedText {
    QString text;
    std::function<void(const QString&)> set;
};

std::optional<KeyedText> KeyedTextOf(QObject* control)
{
    if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy())
        return KeyedText{label->text(), [label](const QString& text) { label->setText(text); }};
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return KeyedText{button->text(), [button](const QString& text) { button->setText(text); }};
    if (auto* frame = qobject_cast<QGroupBox*>(control))
        return KeyedText{frame->title(), [frame](const QString& text) { frame->setTitle(text); }};
    return std::nullopt;
}

} // namespace

void KeepAccessKeys(QWidget* window, const QList<QAbstractButton*>& buttons)
{
    QSet<QChar> kept;
    // A disabled button takes no key, and leaves its letter to the field that has it.
    for (const QAbstractButton* button : buttons) {
        if (button && button->isEnabled() && !AccessKeyOf(button->text()).isNull())
            kept.insert(AccessKeyOf(button->text()));
    }
    if (kept.isEmpty())
        return;
    const QList<QObject*> controls = FormControls(window);
    QSet<QChar> used = kept;
    for (QObject* control : controls) {
        if (const std::optional<KeyedText> keyed = KeyedTextOf(control))
            used.insert(AccessKeyOf(keyed->text));
    }
    for (QObject* control : controls) {
        if (buttons.contains(qobject_cast<QAbstractButton*>(control)))
            continue;
        const std::optional<KeyedText> keyed = KeyedTextOf(control);
        if (!keyed || !kept.contains(AccessKeyOf(keyed->text)))
            continue;
        QString text = keyed->text;
        text.remove(AccessKeyAt(text), 1);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar letter = text[i].toLower();
            if (text[i] == u'&' || !letter.isLetterOrNumber() || used.contains(letter))
                continue;
            used.insert(letter);
            text.insert(i, u'&');
            break;
        }
        keyed->set(text);
    }
}
