#include "modTextImport.h"

#include "modImportFile.h"

#include <Automation/DateTime.h>
#include <Automation/Error.h>
#include <Automation/RegionalSettings.h>
#include <Automation/SafeFile.h>
#include <Automation/TextCodec.h>

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Automation;

namespace modTools {

QStringList ReadTextLines(const QString& path)
{
    QString text = DecodeText(VXDatabase::modImportFile::ReadImportFile(
        path, errFileNotFound, QStringLiteral("VXDatabase.modTools.ReadTextLines")));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int32_t CountSectionLines(const QString& path)
{
    int32_t count = 0;
    for (const QString& line : ReadTextLines(path))
        if (line.startsWith(QLatin1Char('[')))
            ++count;
    return count;
}

void AppendLogLine(const QString& logPath, const QString& text)
{
    const QString source = QStringLiteral("VXDatabase.modTools.AppendLogLine");
    const auto refuse = [&](const QString& why) {
        Raise(errPathFileAccess, source, QStringLiteral("The log '%1' cannot be written: %2").arg(logPath, why));
    };
    const DateParts now = SplitDate(Now());
    const RegionalSettings& rs = RegionalSettings::Current();
    const QByteArray line = (rs.FormatShortDate(now.year, now.month, now.day) + QLatin1Char(' ')
                             + rs.FormatTime(now.hour, now.minute, now.second) + QStringLiteral(" : ") + text
                             + QLatin1Char('\n'))
                                .toUtf8();
    const QByteArray name = QFile::encodeName(logPath);
    // Only a regular file takes the lines: a pipe or a device in the log's place would hold the
    // import or swallow them. A file made read-only is refused by its mode as well, since the
    // system lets root write it all the same.
    struct stat status {};
    if (::stat(name.constData(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            refuse(QStringLiteral("it is no regular file"));
        if (WriteProtected(logPath))
            refuse(QStringLiteral("it is write-protected"));
    }
    // Not blocking: a pipe put in its place since the look above fails at once, and is refused below
    // when something reads it.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        refuse(QString::fromLocal8Bit(std::strerror(errno)));
    const auto fail = [&](const QString& why) {
        ::close(fd);
        refuse(why);
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        fail(QStringLiteral("it is no regular file"));
    for (qsizetype written = 0; written < line.size();) {
        const ssize_t n = ::write(fd, line.constData() + written, size_t(line.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC)));
        written += n;
    }
    if (::close(fd) != 0)
        refuse(QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace modTools
