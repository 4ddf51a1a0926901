// What the record forms call on the competition window that opened them (the form's ParentForm;
// the window's side towards the main window is ICompetitionWindow, towards its list views
// IListViewHost): refreshing and moving through the topic's list after a save or for the
// navigation buttons, and the window's own refreshes after a header record changed.
#pragma once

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
    // Whether the record of the key is the first and whether the last of the topic's list, so
    // that a form offers no move past either end. Neither for a topic without a list or a key
    // the list does not show.
    struct ListPlace {
        bool first = false;
        bool last = false;
    };
    virtual ListPlace PlaceInList(const QString& topic, int32_t key) const
    {
        Q_UNUSED(topic);
        Q_UNUSED(key);
        return {};
    }
    // After the competition or catalogue form saved the header record.
    virtual void SetCaption() {}
    virtual void FillCompetitionValues() {}
    virtual void FillReportMenu() {}
    // After the task form saved a task.
    virtual void BuildTreeResults() {}

};
