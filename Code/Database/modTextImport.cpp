#include "modTextImport.h"

#include "modImportFile.h"

#include <Automation/DateTime.h>
#include <Automation/Error.h>
#include <Automation/RegionalSettings.h>
#include <Automation/TextCodec.h>

#include <QFile>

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
    const DateParts now = SplitDate(Now());
    const RegionalSettings& rs = RegionalSettings::Current();
    const QString line = rs.FormatShortDate(now.year, now.month, now.day) + QLatin1Char(' ')
        + rs.FormatTime(now.hour, now.minute, now.second) + QStringLiteral(" : ") + text + QLatin1Char('\n');
    QFile file(logPath);
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly))
        Raise(errFileNotFound, QStringLiteral("VXDatabase.modTools.AppendLogLine"),
              QStringLiteral("Cannot write '") + logPath + QStringLiteral("': ") + file.errorString());
    file.write(line.toUtf8());
}

} // namespace modTools
