// What the record forms and the list view controllers call on the competition window that opened
// them (the form's ParentForm; the window's side towards the main window is ICompetitionWindow): refreshing and moving through the topic's list after a save or for the navigation
// buttons, the window's own refreshes after a header record changed, and for the list views the
// Ctrl key, the Edit menu as pop-up, the Properties command and the nine header icons.
#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>

#include <cstdint>

class IRecordForm;

class IParentForm {
public:
    virtual ~IParentForm() = default;

    // Refills the topic's list and selects the record of the key; a topic without a list does
    // nothing.
    virtual void RefreshListView(const QString& topic, int32_t key) = 0;
    // direction 0 first, 1 previous, 2 next, 3 last. False (after a beep) when the selected
    // record is already at that end. Either way the form's PrimaryKey is set to the record now
    // selected.
    virtual bool MoveRecordset(const QString& topic, IRecordForm& form, int32_t direction) = 0;
    // After the competition or catalogue form saved the header record.
    virtual void SetCaption() {}
    virtual void FillCompetitionValues() {}
    virtual void FillReportMenu() {}
    // After the task form saved a task.
    virtual void BuildTreeResults() {}

    // The Ctrl key is held (a column click then adds or removes the column from the sort).
    virtual bool CtrlKey() const = 0;
    // The Edit menu of the main window as the list's pop-up menu.
    virtual void PopupMenu(const QPoint& globalPosition) = 0;
    // Whether the Edit menu's Properties item is enabled, and running it (a double click).
    virtual bool EditPropertiesEnabled() const = 0;
    virtual void mnuEditProperties_Click() = 0;
    // The header icon of sort rank 1 to 9.
    virtual QIcon ListViewHeaderIcon(int rank) const = 0;
};
