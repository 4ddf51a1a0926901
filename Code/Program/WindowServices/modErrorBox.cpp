// The error box and the unfolding of the chain text (see modErrorBox.h).
#include "modErrorBox.h"

#include "modMain.h"

#include "Automation/UserInterface.h"
#include "Automation/Variant.h"
#include "Dao/DaoErrors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <new>

namespace modTools {

namespace {

const QChar kLineEnd = u'\r';
constexpr int errInternal = 51;

EndProgramFunction& EndFunction()
{
    static EndProgramFunction function;
    return function;
}

// A chain level's number: read from the start of its text, to the nearest whole number (a tie
// to the even one), then shown less the base when negative, so a library's number reads as its
// own and one below the base stays negative.
qint64 ChainNumber(const QString& text)
{
    const double value = std::nearbyint(Automation::Val(text));
    constexpr double limit = 9.0e18;
    const qint64 whole = value > limit ? qint64(limit) : value < -limit ? qint64(-limit) : qint64(value);
    return whole < 0 ? whole - Automation::vbObjectError : whole;
}

} // namespace

QString FormatErrorStack(QString& description)
{
    const qsizetype at = description.indexOf(QLatin1String("<Error"));
    if (at < 0) {
        for (int i = 0; i < 3 && description.endsWith(u'>'); ++i)
            description.chop(1);
        return description;
    }
    QString result = description.left(at);
    description = description.mid(at);
    // "<Error" "/" number "/" source "/" the rest, which may hold further "/" and blocks. A
    // block cut short gives empty pieces rather than stopping the whole box.
    const qsizetype first = description.indexOf(u'/');
    const qsizetype second = first < 0 ? -1 : description.indexOf(u'/', first + 1);
    const qsizetype third = second < 0 ? -1 : description.indexOf(u'/', second + 1);
    const QString number = first < 0 ? QString() : description.mid(first + 1, second < 0 ? -1 : second - first - 1);
    const QString source = second < 0 ? QString() : description.mid(second + 1, third < 0 ? -1 : third - second - 1);
    QString rest = third < 0 ? QString() : description.mid(third + 1);
    result += QString(kLineEnd) + kLineEnd + QStringLiteral("Number:\t") + QString::number(ChainNumber(number)) +
              kLineEnd + QStringLiteral("Source:\t") + source + kLineEnd + QStringLiteral("Descr.:\t") +
              FormatErrorStack(rest);
    description = rest;
    return result;
}

qint64 ShownErrorNumber(qint64 number)
{
    return number > Automation::vbObjectError && number < 0 ? number - Automation::vbObjectError : number;
}

QString UnhandledErrorText(const Automation::Error& error, const QString& title, const QString& functionName,
                           bool resumable)
{
    QString description = error.Description();
    const QStringList lines = {
        title,
        QString(),
        QStringLiteral("Function:\t") + functionName,
        QString(),
        QStringLiteral("Error Stack:"),
        QString(),
        QStringLiteral("Number:\t") + QString::number(ShownErrorNumber(error.Number())),
        QStringLiteral("Source:\t") + error.Source(),
        QStringLiteral("Descr.:\t") + FormatErrorStack(description),
        QString(),
        resumable ? QStringLiteral("Resume ?") : QStringLiteral("Program will terminate."),
    };
    return lines.join(kLineEnd);
}

Automation::Error CurrentError()
{
    return Automation::CurrentError(QString());
}

void ShowUnhandledError(const Automation::Error& error, const QString& title, const QString& functionName,
                        bool resumable)
{
    // A write refused because this copy may not write the file, or taken back because its disk
    // is full or the disk or network failed under it, is no fault of the program: the director
    // reads the data store's one sentence, whichever command wrote, and the command ends with
    // nothing written.
    if (const Automation::Error cause = Automation::InnermostCause(error);
        cause.Number() == Dao::errFileNotWritable || cause.Number() == Dao::errDiskFull
        || cause.Number() == Dao::errDiskError) {
        modMain::AppBusyCursor().SetBusy(false);
        modMain::AppMessageBox().MsgBox(cause.Description(), Automation::vbExclamation);
        if (!resumable)
            EndProgram(1);
        return;
    }
    const int style = Automation::vbCritical | (resumable ? Automation::vbYesNo : Automation::vbOKOnly);
    const int answer = modMain::AppMessageBox().MsgBox(UnhandledErrorText(error, title, functionName, resumable),
                                                       style, QStringLiteral("Unhandeled Error"));
    if (resumable && answer == Automation::vbYes) {
        modMain::AppBusyCursor().SetBusy(false);
        return;
    }
    EndProgram(1);
}

void ShowUnhandledError(const QString& title, const QString& functionName, bool resumable)
{
    ShowUnhandledError(CurrentError(), title, functionName, resumable);
}

void EndProgram(int exitCode)
{
    if (EndFunction()) {
        EndFunction()(exitCode);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

EndProgramFunction SetEndProgramFunction(EndProgramFunction function)
{
    EndProgramFunction previous = std::move(EndFunction());
    EndFunction() = std::move(function);
    return previous;
}

void ReportEscapedError(const QString& source) noexcept
{
    try {
        ShowUnhandledError(CurrentError(), QStringLiteral("Unexpected error"), source, true);
    } catch (...) {
        // The box itself failed (no memory for its text): the program cannot report, so it ends
        // rather than go on in a state nobody has seen.
        EndProgram(1);
    }
}

} // namespace modTools
