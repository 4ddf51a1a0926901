// The form state saver (see CFormStateSaver.h).
#include "CFormStateSaver.h"

#include "FormControls.h"
#include "modMain.h"

#include "Automation/Error.h"
#include "Automation/Variant.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

const QString kSource = QStringLiteral("Vexal.CFormStateSaver.RestoreState");

QString Escaped(QString value)
{
    return value.replace(u'%', QLatin1String("%25")).replace(u';', QLatin1String("%3B")).replace(u'=', QLatin1String("%3D"));
}

QString Unescaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QStringView next = QStringView(value).mid(i, 3);
        if (next == QLatin1String("%3B")) {
            out += u';';
            i += 2;
        } else if (next == QLatin1String("%3D")) {
            out += u'=';
            i += 2;
        } else if (next == QLatin1String("%25")) {
            out += u'%';
            i += 2;
        } else {
            out += value.at(i);
        }
    }
    return out;
}

bool IsSingleSelection(const QTreeWidget* list)
{
    return list->selectionMode() == QAbstractItemView::SingleSelection;
}

// The old check box's values: 0 clear, 1 ticked, 2 grey.
int CheckValue(Qt::CheckState state)
{
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

[[noreturn]] void InvalidValue(const QString& name)
{
    Automation::Raise(380, kSource, QStringLiteral("Invalid property value for %1").arg(name));
}

// The value saved for the control, or nothing for a control that is not saved.
std::optional<QString> SavedValue(const QObject* control)
{
    if (auto* text = qobject_cast<const QLineEdit*>(control))
        return text->text();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(control))
        return text->toPlainText();
    if (auto* check = qobject_cast<const QCheckBox*>(control))
        return QString::number(CheckValue(check->checkState()));
    if (auto* option = qobject_cast<const QRadioButton*>(control))
        return option->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    if (auto* list = qobject_cast<const QTreeWidget*>(control)) {
        const QList<QTreeWidgetItem*> selected = list->selectedItems();
        // A list without a selection has nothing to remember; it must not fail the dialog's OK.
        if (!IsSingleSelection(list) || selected.isEmpty())
            return std::nullopt;
        return QString::number(list->indexOfTopLevelItem(selected.first()) + 1);
    }
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->isEditable() ? combo->currentText() : QString::number(combo->currentIndex());
    return std::nullopt;
}

void Restore(QObject* control, const QString& name, const QString& value)
{
    if (auto* text = qobject_cast<QLineEdit*>(control)) {
        text->setText(value);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        text->setPlainText(value);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        const double number = Automation::Val(value);
        if (number == 0)
            check->setCheckState(Qt::Unchecked);
        else if (number == 1)
            check->setCheckState(Qt::Checked);
        else if (number == 2)
            check->setCheckState(Qt::PartiallyChecked);
        else
            InvalidValue(name);
    } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
        option->setChecked(Automation::CBool(Automation::Variant(value)));
    } else if (auto* list = qobject_cast<QTreeWidget*>(control)) {
        if (!IsSingleSelection(list))
            return;
        const int position = static_cast<int>(Automation::Val(value));
        if (position >= 1 && list->topLevelItemCount() >= position)
            list->setCurrentItem(list->topLevelItem(position - 1));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(value);
            return;
        }
        const int position = static_cast<int>(Automation::Val(value));
        if (position < -1)
            InvalidValue(name);
        if (combo->count() > position)
            combo->setCurrentIndex(position);
    }
}

} // namespace

QString CFormStateSaver::SaveState(QWidget* window) const
{
    QStringList items;
    for (const QObject* control : FormControls(window)) {
        if (const std::optional<QString> value = SavedValue(control))
            items.append(control->objectName() + u'=' + Escaped(*value));
    }
    return items.join(u';');
}

void CFormStateSaver::RestoreState(QWidget* window, const QString& state) const
{
    if (state.isEmpty())
        return;
    for (const QString& item : state.split(u';')) {
        const QStringList pieces = item.split(u'=');
        if (pieces.size() < 2)
            Automation::Raise(Automation::errSubscriptOutOfRange, kSource,
                              QStringLiteral("The item '%1' has no value").arg(item));
        QObject* control = FindFormControl(window, pieces.at(0));
        if (!control)
            Automation::Raise(730, kSource, QStringLiteral("Control '%1' not found").arg(pieces.at(0)));
        Restore(control, pieces.at(0), Unescaped(pieces.at(1)));
    }
}

void RestoreSavedFormState(QWidget* window, const QString& key)
{
    try {
        CFormStateSaver().RestoreState(window, modMain::AppSettings->GetFormState(key));
    } catch (const Automation::Error&) {
    }
}

void SaveFormStateOf(QWidget* window, const QString& key)
{
    modMain::AppSettings->SaveFormState(key, CFormStateSaver().SaveState(window));
}

QMap<QString, int> KeptFormNumbers(const QString& key)
{
    QMap<QString, int> kept;
    for (const QString& item : modMain::AppSettings->GetFormState(key).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool number = false;
        const int value = item.section(QLatin1Char('='), 1).trimmed().toInt(&number);
        if (number)
            kept.insert(item.section(QLatin1Char('='), 0, 0).trimmed(), value);
    }
    return kept;
}
