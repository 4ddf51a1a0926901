// Doubles for the program's message box and its ending, installed for the lifetime of a test:
// the box records every prompt and answers from a queue (OK, or the first button, when the queue
// is empty); the ending is counted instead of ending the test program.
#pragma once

#include "modErrorBox.h"
#include "modMain.h"

#include <QList>
#include <QStringList>

class RecordingMessageBox : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        prompts.append(prompt);
        styles.append(style);
        titles.append(title);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return (style & 7) == Automation::vbYesNo || (style & 7) == Automation::vbYesNoCancel ? Automation::vbYes
                                                                                               : Automation::vbOK;
    }
    QStringList prompts;
    QList<int> styles;
    QStringList titles;
    QList<int> answers;
};

class RecordingBusyCursor : public Automation::IBusyCursor {
public:
    void SetBusy(bool busy) override { states.append(busy); }
    QList<bool> states;
};

// Installs the doubles; the program's own come back at the end of the scope.
class ShellDoubles {
public:
    ShellDoubles()
    {
        modMain::SetAppMessageBox(&box);
        modMain::SetAppBusyCursor(&cursor);
        m_previousEnd = modTools::SetEndProgramFunction([this](int code) { endCodes.append(code); });
    }
    ~ShellDoubles()
    {
        modMain::SetAppMessageBox(nullptr);
        modMain::SetAppBusyCursor(nullptr);
        modTools::SetEndProgramFunction(m_previousEnd);
    }
    ShellDoubles(const ShellDoubles&) = delete;
    ShellDoubles& operator=(const ShellDoubles&) = delete;

    RecordingMessageBox box;
    RecordingBusyCursor cursor;
    QList<int> endCodes;

private:
    modTools::EndProgramFunction m_previousEnd;
};
