// What a list view controller (CIntelliListView) needs of the window its list stands in: the Ctrl
// key, the pop-up menu, the Properties command of a double click and the header icons of the
// sort. The list knows nothing else of the window, so it neither reaches the record forms' side
// of the window (IParentForm) nor the main window behind it; the competition window answers both.
#pragma once

#include <QIcon>
#include <QPoint>

class IListViewHost {
public:
    virtual ~IListViewHost() = default;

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
