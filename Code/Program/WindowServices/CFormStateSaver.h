// What the user last entered in a dialog, as one text for the settings: items of a control's
// name, "=" and its value, separated by ";". Taken are text boxes (their text), check boxes (0,
// 1 or 2 for clear, ticked, grey), radio buttons ("True" or "False"), single-selection list
// views (the selected item counted from 1; none selected: left out), drop-down lists (the
// selected entry counted from 0, -1 for none) and editable combo boxes (their text).
//
// A ";", "=" or "%" inside a value is written as "%3B", "%3D" or "%25" and read back, so a path
// holding them comes back whole; every other text reads as it always did.
#pragma once

#include <QMap>
#include <QString>

class QWidget;

class CFormStateSaver {
public:
    QString SaveState(QWidget* window) const;
    // Sets the controls item by item. An item whose name is no control of the window (error 730),
    // which has no "=" (error 9) or whose value does not suit its control (error 13 or 380) stops
    // it with that error; the items before stay restored.
    void RestoreState(QWidget* window, const QString& state) const;
};

// A dialog's state kept in the program's settings under a key (the dialog's name, for some a
// name and a file): restored when it opens, saved on OK. A state that no longer fits the dialog
// (a control it names was removed) restores what it can and is otherwise ignored, since an old
// state must not keep a dialog from opening.
void RestoreSavedFormState(QWidget* window, const QString& key);
void SaveFormStateOf(QWidget* window, const QString& key);

// The numbers of a window's place kept under a key ("Width=12000;Height=9000;WindowState=2"), by
// name; an item that is no number is left out.
QMap<QString, int> KeptFormNumbers(const QString& key);
