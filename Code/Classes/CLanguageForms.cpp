// Putting the texts of the chosen language onto windows and their controls (see CLanguage.h).
// Windows are designed with their English texts; a translated window looks every control up by
// its name in the section named like the window.
#include "CLanguage.h"
#include "FormControls.h"
#include "LanguageChecks.h"

#include <Automation/Error.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

namespace {

const QChar kPartSeparator = u';';

// Item data of at most this many leading entries survives a refill of a combo box.
constexpr int kHeldItemData = 101;

void ApplyToComboBox(QComboBox* combo, const QString& text)
{
    QList<QVariant> held;
    int oldCount = 0;
    if (combo->count() > 0 && combo->itemData(0).toInt() != 0) {
        oldCount = combo->count();
        for (int i = 0; i < oldCount && i < kHeldItemData; ++i)
            held.append(combo->itemData(i));
    }
    combo->clear();
    if (text.contains(kPartSeparator)) {
        const QStringList parts = text.split(kPartSeparator);
        for (int i = 0; i < parts.size(); ++i)
            combo->addItem(parts.at(i), i + 1);
    } else if (text != QLatin1String("?")) {
        combo->addItem(text, 1);
    }
    for (int i = 0; i < oldCount && i < held.size() && i < combo->count(); ++i)
        combo->setItemData(i, held.at(i));
}

// Tabs and table columns take the parts in order; a text of one part changes nothing, and
// parts beyond the control's count are dropped.
template <typename SetPart>
void ApplyParts(const QString& text, int count, SetPart setPart)
{
    if (!text.contains(kPartSeparator))
        return;
    const QStringList parts = text.split(kPartSeparator);
    for (int i = 0; i < parts.size() && i < count; ++i)
        setPart(i, parts.at(i));
}

void ApplyToTreeHeader(QTreeWidget* tree, const QString& text)
{
    const QStringList parts = text.split(kPartSeparator);
    // setHeaderLabels alone keeps columns beyond the new labels.
    tree->setColumnCount(parts.size());
    tree->setHeaderLabels(parts);
}

// The caption of the kinds that have one; false for controls without a caption.
bool SetCaption(QObject* ctl, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(ctl))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(ctl))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(ctl))
        group->setTitle(text);
    else
        return false;
    return true;
}

// Text boxes, date fields, spin boxes and lists show data, not a caption; a label that shows a
// picture is a picture, which has no caption either.
bool KeepsItsContents(const QObject* ctl)
{
    if (auto* label = qobject_cast<const QLabel*>(ctl); label && !label->pixmap().isNull())
        return true;
    return qobject_cast<const QLineEdit*>(ctl) || qobject_cast<const QPlainTextEdit*>(ctl) ||
           qobject_cast<const QTextEdit*>(ctl) || qobject_cast<const QAbstractSpinBox*>(ctl) ||
           qobject_cast<const QAbstractItemView*>(ctl);
}

} // namespace

void CLanguage::LoadResStrings(QWidget* frm) const
{
    if (!frm)
        Automation::Raise(Automation::errObjectNotSet, QStringLiteral("VXClasses.CLanguage.LoadResStrings"),
                          Automation::ErrorDescription(Automation::errObjectNotSet));
    const QString section = frm->objectName();
    if (!LanguageChecks::MissingSections(*this, {section}).isEmpty())
        LanguageChecks::TellMissing(*this, section, QString());
    frm->setWindowTitle(LoadString(section, QStringLiteral("frmCaption")));
    LoadResStrings2(section, FormControls(frm));
}

void CLanguage::LoadResStrings2(const QString& strName, const QList<QObject*>& controls) const
{
    for (QObject* ctl : controls) {
        // One control's trouble must not leave the rest of the window untranslated.
        try {
            LoadControlResString(strName, ctl, ControlArrayName(ctl->objectName()));
        } catch (...) {
        }
    }
}

void CLanguage::LoadControlResString(const QString& strName, QObject* ctl, const QString& strCtlName) const
{
    if (!ctl)
        return;
    if (auto* toolbar = qobject_cast<QToolBar*>(ctl)) {
        // The tool tip a button carries is the key of its text, so applying the texts twice
        // looks the second time for the translated text.
        for (QAction* button : toolbar->actions()) {
            if (!button->isSeparator())
                button->setToolTip(LoadString(strName, strCtlName + u'.' + button->toolTip()));
        }
        return;
    }
    const QString text = LoadString(strName, strCtlName);
    if (auto* action = qobject_cast<QAction*>(ctl)) {
        action->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(ctl)) {
        menu->setTitle(text);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(ctl)) {
        ApplyParts(text, tabs->count(), [tabs](int i, const QString& part) { tabs->setTabText(i, part); });
    } else if (auto* combo = qobject_cast<QComboBox*>(ctl)) {
        ApplyToComboBox(combo, text);
    } else if (auto* table = qobject_cast<QTableWidget*>(ctl)) {
        ApplyParts(text, table->columnCount(), [table](int i, const QString& part) {
            table->setHorizontalHeaderItem(i, new QTableWidgetItem(part));
        });
    } else if (auto* tree = qobject_cast<QTreeWidget*>(ctl)) {
        ApplyToTreeHeader(tree, text);
    } else {
        if (!KeepsItsContents(ctl))
            SetCaption(ctl, text);
        const QString tip = LoadString(strName, strCtlName + QStringLiteral(".ToolTip"));
        if (tip != QLatin1String("?")) {
            if (auto* widget = qobject_cast<QWidget*>(ctl))
                widget->setToolTip(tip);
        }
    }
}
