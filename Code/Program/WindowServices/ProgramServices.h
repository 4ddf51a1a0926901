// The program's implementations of the interfaces through which the libraries and plug-ins ask
// and tell the user: the message box, the busy mouse pointer and the sink of a run's remarks.
// They are reached through modMain (AppMessageBox, AppBusyCursor, AppRemarkSink), where tests put
// doubles in their place.
#pragma once

#include "Automation/UserInterface.h"

#include <QStringList>

#include <memory>

class QMessageBox;
class QWidget;

// A message box over the active window, with the runtime's buttons, icons and answers. Line
// ends written as a carriage return alone (the error box's) are shown as line breaks.
class CProgramMessageBox : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int style = Automation::vbOKOnly, const QString& title = QString()) override;
    // The box MsgBox shows, not yet shown; the gallery pictures it.
    static std::unique_ptr<QMessageBox> MakeBox(const QString& prompt, int style, const QString& title,
                                                QWidget* parent);
};

// One pointer state for the whole program, not a stack: however many commands asked for the
// busy pointer, one "not busy" gives the arrow back, so no way out of a command can leave the
// hourglass behind.
class CProgramBusyCursor : public Automation::IBusyCursor {
public:
    void SetBusy(bool busy) override;
    bool IsBusy() const { return m_busy; }

private:
    bool m_busy = false;
};

// Collects the remarks of a run; the command that ran it shows them in one box at its end.
class CProgramRemarkSink : public Automation::IRemarkSink {
public:
    void AddRemark(const QString& text) override;
    const QStringList& Remarks() const { return m_remarks; }
    // One information box with every remark, then the list is empty; nothing when there is none.
    void ShowCollected(Automation::IMessageBox& box);

private:
    QStringList m_remarks;
};
