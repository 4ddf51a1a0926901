// The controls of a window as the program's rules see them: every named widget and action
// inside it, depth first in the order of the children, as a form's collection of controls was.
// Qt's own inner parts (a combo box's list, a spin box's line edit, a tab widget's bar and
// stack, anything named "qt_...") are not controls, and neither are windows of their own (a
// child dialog is a form by itself). A widget of a class of our own (the position control) is
// one control: its inner controls are its own business and it translates them itself.
//
// The form texts, the layout manager, the form state and the read-only switch of finished
// competitions all walk this one list.
#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QObject;
class QWidget;

// The controls of the form, not the form itself.
QList<QObject*> FormControls(const QWidget* form);

// The name shared by the members of a control array: "txtAddress_0" is "txtAddress"; a name
// without a trailing "_<digits>" is returned as it is.
QString ControlArrayName(const QString& objectName);

// The control of that object name (a member of a control array by its numbered name), or null.
QObject* FindFormControl(const QWidget* form, const QString& objectName);

// The access keys of the buttons given stay theirs, of those that are enabled: a label, button or frame of the window whose
// access key is one of theirs (a page's "&Name" beside its "&Next >") takes the first letter of
// its text that no control of the window uses, or none when every letter is taken; Alt and that
// key then reach the button, not the other control. The texts of every other control stay as
// the language gave them.
void KeepAccessKeys(QWidget* window, const QList<QAbstractButton*>& buttons);
