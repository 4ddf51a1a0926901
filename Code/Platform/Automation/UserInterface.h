// The windows of the program that the libraries below it call while they work: the progress
// window, the overwrite question, the message box and the busy mouse pointer. The libraries
// only know these interfaces; the program implements them with its windows and the tests with
// doubles, so no library ever opens a window of its own.
#pragma once

#include <QString>

#include <optional>

namespace Automation {

// Progress with a bar, a status line and a Cancel button.
class IProgress {
public:
    virtual ~IProgress() = default;
    // Sets the bar to the percent (within the range set by SetRange) and the status line to the
    // text when they are given, lets pending window events through, then, after a click on
    // Cancel and while RaiseErrorIfCanceled is true, raises error 1.
    virtual void SetInfo(std::optional<double> percent = std::nullopt,
                         std::optional<QString> text = std::nullopt) = 0;
    virtual void SetRange(double low, double high) = 0;
    // Shows the window, not modal, and lets pending window events through, so that Cancel can be
    // clicked from then on. A progress without a window of its own has nothing to show.
    virtual void Show() {}
    // True when created; false makes SetInfo return normally so that the caller polls
    // CancelPressed instead.
    virtual void setRaiseErrorIfCanceled(bool raise) = 0;
    // True from the click on Cancel on; never reset by the window itself.
    virtual bool CancelPressed() const = 0;
};

// The question whether a record that already exists is to be overwritten.
class IAskOverwrite {
public:
    enum Answer { AnswerNo = 0, AnswerYes = 1, AnswerNoAll = 2, AnswerYesAll = 3 };
    virtual ~IAskOverwrite() = default;
    // Hides the two answers that apply to all records, until the window is loaded anew.
    virtual void setSingleObject(bool single) = 0;
    // The question line: the name in apostrophes followed by the window's own text.
    virtual void setObjectName(const QString& name) = 0;
    // Shows the question modally and returns once an answer button was clicked.
    virtual void Show(int modal = 1) = 0;
    // The last answer given; AnswerNo before any.
    virtual int Answer() const = 0;
};

// Message box buttons, icons and answers with the runtime's numbers.
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows the prompt with the buttons and icon of style and returns the answer.
    virtual int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString()) = 0;
};

// Remarks that a run collects for the user (a formula's notes on a scoring pass), shown once
// after the run instead of one message box in the middle of it.
class IRemarkSink {
public:
    virtual ~IRemarkSink() = default;
    virtual void AddRemark(const QString& text) = 0;
};

// The application-wide busy mouse pointer.
class IBusyCursor {
public:
    virtual ~IBusyCursor() = default;
    virtual void SetBusy(bool busy) = 0;
};

// Shows the busy pointer for the lifetime of this object, so that every way out resets it.
class BusyScope {
public:
    explicit BusyScope(IBusyCursor* cursor) : m_cursor(cursor)
    {
        if (m_cursor)
            m_cursor->SetBusy(true);
    }
    ~BusyScope()
    {
        if (m_cursor)
            m_cursor->SetBusy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    IBusyCursor* m_cursor;
};

} // namespace Automation
