// The unhandled-error box of the program, the unfolding of the error chain text that the
// libraries append when they re-raise, the one way the program ends at once, and the guard that
// keeps every error from crossing Qt: a slot or event handler runs its work through Guarded,
// which hands whatever escapes to the box with the choice to resume.
#pragma once

#include "Automation/Error.h"

#include <QString>

#include <functional>
#include <utility>

namespace modTools {

// The chain text of the description unfolded: each "<Error/number/source/description>" block
// becomes its own "Number:", "Source:" and "Descr.:" lines after an empty line, the closing ">"
// of the innermost level removed (at most three). Lines end in a carriage return alone, as the
// box has always shown them; the message box turns them into line breaks. The caller's variable
// is cut during the unfolding, so callers pass a copy.
QString FormatErrorStack(QString& description);

// The number as the box's own "Number:" line shows it: a library error (between the automation
// error base and 0) less the base, anything else as it is.
qint64 ShownErrorNumber(qint64 number);

// The box's whole message.
QString UnhandledErrorText(const Automation::Error& error, const QString& title, const QString& functionName,
                           bool resumable);

// The error being handled, inside a catch block: a numbered error as it is, any other exception
// as error 51 ("Internal error") with its own text, so nothing reaches the user without a number.
Automation::Error CurrentError();

// Shows the box for the error. Returns only when resumable and the user chose Yes (the mouse
// pointer is then the normal arrow again); otherwise the program ends at once (EndProgram).
// An error whose first cause is the data store's refusal to write a file this copy may not
// write (Dao::errFileNotWritable), a full disk (Dao::errDiskFull) or a fault of the disk or
// network (Dao::errDiskError) is shown as that cause's sentence alone, a plain warning; the
// call then returns when resumable, as after Yes, and ends the program otherwise.
void ShowUnhandledError(const Automation::Error& error, const QString& title, const QString& functionName,
                        bool resumable);
// The same for the error being handled; to be called inside a catch block.
void ShowUnhandledError(const QString& title, const QString& functionName, bool resumable);

// Ends the process at once with the exit code: no window is told it closes and nothing is saved,
// since the state that led here cannot be trusted. Tests replace the ending with a function of
// their own (which may return); the previous one is returned so that it can be put back.
void EndProgram(int exitCode);
using EndProgramFunction = std::function<void(int)>;
EndProgramFunction SetEndProgramFunction(EndProgramFunction function);

// The box for an error that escaped a slot or an event handler, with resume. Never throws.
void ReportEscapedError(const QString& source) noexcept;

// Runs the work of a slot or an event handler. An error that escapes it goes to the error box
// with the choice to resume (ReportEscapedError), so no exception ever crosses Qt. The source is
// the dotted name of the handler ("Vexal.MainForm.mnuFileOpen_Click"). True when the work ended
// without an error.
//
//     connect(cmdOK, &QPushButton::clicked, this, [this] {
//         modTools::Guarded(QStringLiteral("Vexal.PilotForm.cmdOK_Click"), [this] { Save(); });
//     });
template <typename Work>
bool Guarded(const QString& source, Work&& work) noexcept
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        ReportEscapedError(source);
        return false;
    }
}

} // namespace modTools
