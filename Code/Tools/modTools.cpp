// The routines of modTools. Paths use "/" throughout; the searches compare characters exactly,
// because Linux file names are case-sensitive and the callers build the names they look for.
#include "modTools.h"

#include "Automation/TextCodec.h"

#include "Automation/DateTime.h"
#include "Automation/Error.h"
#include "Automation/Format.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <unistd.h>

using namespace Automation;

namespace modTools {

namespace {

const QChar kSlash = QLatin1Char('/');

// The only wildcards of the file search are "*" (any run of characters) and "?" (one
// character); brackets and every other character stand for themselves.
bool MatchesWildcard(const QString& name, const QString& pattern)
{
    qsizetype n = 0, p = 0;
    qsizetype starAt = -1, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starAt = p++;
            resumeAt = n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

int SingleByteCode(char16_t c)
{
    return Automation::Windows1252Code(QChar(c));
}

QChar CharacterOfByte(uint8_t b)
{
    return Automation::Windows1252Char(b);
}

} // namespace

QString CombinePath(const QString& folder, const QString& file)
{
    if (folder.endsWith(kSlash))
        return folder + file;
    return folder + kSlash + file;
}

bool FileExists(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(kSlash);
    const QString pattern = path.mid(slash + 1);
    // A name beginning with a point is a hidden file here, and hidden files are never found.
    if (pattern.isEmpty() || pattern.startsWith(QLatin1Char('.')))
        return false;
    if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?')))
        return QFileInfo(path).isFile();

    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    // Without QDir::System and QDir::Hidden the listing holds regular files only, no devices,
    // sockets or dot-files; matching is done here so that it stays case-sensitive.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (MatchesWildcard(name, pattern))
            return true;
    }
    return false;
}

QString GetDirectoryPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(kSlash);
    return slash < 0 ? path : path.left(slash);
}

QString GetFileExtension(const QString& path)
{
    // The point may stand in a folder name ("/my.dir/file" gives "dir/file"); callers pass names
    // whose extension is what they test, so the old reading is kept.
    const qsizetype point = path.lastIndexOf(QLatin1Char('.'));
    return point < 0 ? QString() : path.mid(point + 1);
}

QString GetFileNamePart(QString& path)
{
    const qsizetype slash = path.lastIndexOf(kSlash);
    if (slash >= 0)
        path = path.mid(slash + 1);
    return path;
}

QString FormatValueOrEmpty(const Variant& value, const QString& pattern)
{
    if (value.IsNull())
        return QString();
    if (pattern.isEmpty())
        return CStr(value);
    return Format(value, pattern);
}

QString FormatDateOrEmpty(const Variant& value, const QString& pattern)
{
    if (value.IsDate() && value.DateValue() == ZeroTime)
        return QString();
    return FormatValueOrEmpty(value, pattern);
}

void StringToByteArray(QByteArray& buffer, const QString& text)
{
    const qsizetype upperBound = buffer.size() - 1;
    if (upperBound < 0)
        Raise(errSubscriptOutOfRange, QStringLiteral("modTools.StringToByteArray"));
    const qsizetype n = std::min(text.size(), upperBound);
    for (qsizetype i = 0; i < n; ++i) {
        const int code = SingleByteCode(text[i].unicode());
        if (code < 0) {
            Raise(errInvalidProcedureCall, QStringLiteral("modTools.StringToByteArray"),
                  QStringLiteral("The character %1 at position %2 has no single-byte code.")
                      .arg(QStringLiteral("U+%1").arg(text[i].unicode(), 4, 16, QLatin1Char('0')).toUpper())
                      .arg(i + 1));
        }
        buffer[i] = static_cast<char>(code);
    }
    buffer[n] = '\0';
}

QString ByteArrayToString(const QByteArray& buffer)
{
    const qsizetype end = buffer.indexOf('\0');
    if (end < 0)
        Raise(errSubscriptOutOfRange, QStringLiteral("modTools.ByteArrayToString"));
    QString text;
    text.reserve(end);
    for (qsizetype i = 0; i < end; ++i)
        text.append(CharacterOfByte(static_cast<uint8_t>(buffer[i])));
    return text;
}

double TimeToHours(const Variant& value)
{
    const DateParts parts = SplitDate(CDate(value));
    return parts.hour + (60.0 * parts.minute + parts.second) / 3600.0;
}

namespace {

// A detached program is the child of the system's reaper, so its end shows as its number
// disappearing, or as a zombie where that reaper is slow.
bool ProcessEnded(qint64 pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

} // namespace

int RunAndWait(const QString& program, const QStringList& arguments, int& timeoutMilliseconds)
{
    // Started detached: a program that runs past the time-out is left running, since the director
    // may still be working in it. It writes to our output as an inherited console would, and its
    // input is empty, so one that reads it sees the end instead of waiting for the time-out.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return RunNotStarted;
    if (pid <= 0)
        return RunWaitFailed;

    if (timeoutMilliseconds == 0)
        timeoutMilliseconds = -1;
    QDeadlineTimer deadline(timeoutMilliseconds < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMilliseconds));
    for (int pause = 1;; pause = std::min(pause * 2, 50)) {
        if (ProcessEnded(pid))
            return RunEnded;
        if (deadline.hasExpired())
            return RunTimedOut;
        QThread::msleep(static_cast<unsigned long>(
            deadline.isForever() ? pause : std::clamp<qint64>(deadline.remainingTime(), 1, pause)));
    }
}

double ParseDecimal(const QString& text)
{
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    return Val(number);
}

bool IsDecimalText(const QString& text)
{
    QString withPoints = text;
    withPoints.replace(QLatin1Char(','), QLatin1Char('.'));
    QString withCommas = text;
    withCommas.replace(QLatin1Char('.'), QLatin1Char(','));
    return IsNumeric(Variant(text)) || IsNumeric(Variant(withPoints)) || IsNumeric(Variant(withCommas));
}

bool IsUtmZoneText(const QString& text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 3)
        return false;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const int zone = digits.toInt();
    return zone >= 1 && zone <= 60;
}

Date ParseTimeText(const QString& text)
{
    QString time = text;
    time.replace(QLatin1Char('.'), QLatin1Char(':'));
    if (time.isEmpty())
        time = QStringLiteral("00:00:00");
    return CDate(Variant(time));
}

QString ReplaceDoubleQuotes(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('"'), QLatin1Char('\''));
    return result;
}

} // namespace modTools
