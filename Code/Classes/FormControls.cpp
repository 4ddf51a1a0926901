// Walking a window's controls (see FormControls.h).
#include "FormControls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>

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
