// Whether a window shows a text its language file lacks: the loader gives "?" for a missing key.
// The names of the window's parts (its title, labels, buttons, group boxes, list entries and
// list headers) that show "?", the window's own name for its title.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

inline QStringList MissingWindowTexts(const QWidget* window)
{
    QStringList missing;
    auto check = [&](const QString& text, const QString& where) {
        if (text == QLatin1String("?"))
            missing << where;
    };
    check(window->windowTitle(), window->objectName());
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<const QLabel*>(w))
            check(label->text(), w->objectName());
        else if (auto* button = qobject_cast<const QAbstractButton*>(w))
            check(button->text(), w->objectName());
        else if (auto* group = qobject_cast<const QGroupBox*>(w))
            check(group->title(), w->objectName());
        else if (auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                check(combo->itemText(i), w->objectName());
        else if (auto* tree = qobject_cast<const QTreeWidget*>(w))
            for (int i = 0; i < tree->columnCount(); ++i)
                check(tree->headerItem()->text(i), w->objectName());
    }
    return missing;
}
