#include "modImportFile.h"

#include <Automation/Error.h>
#include <Automation/QuotedValue.h>
#include <Clipboard/PastedText.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

using namespace Automation;

namespace VXDatabase::modImportFile {

namespace {

// The position columns by what follows "Position" in their names, with the range of each.
struct Range {
    const char* suffix;
    double low, high;
    const char* what;
    bool gridOnly; // a value of the UTM grid, checked for UTM positions only
};

const Range kRanges[] = {
    {"LatitudeDecimal", -90, 90, "a latitude beyond 90 degrees", false},
    {"LatitudeDegree", -90, 90, "a latitude beyond 90 degrees", false},
    {"LongitudeDecimal", -180, 180, "a longitude beyond 180 degrees", false},
    {"LongitudeDegree", -180, 180, "a longitude beyond 180 degrees", false},
    {"LatitudeMinute", 0, 60, "minutes outside 0 to 60", false},
    {"LongitudeMinute", 0, 60, "minutes outside 0 to 60", false},
    {"LatitudeSecond", 0, 60, "seconds outside 0 to 60", false},
    {"LongitudeSecond", 0, 60, "seconds outside 0 to 60", false},
    {"MapZone", 1, 60, "a UTM zone outside 1 to 60", true},
    // A zone spans at most 834 km east to west around its 500 km false easting, and the grid
    // ends short of the poles; kilometres, the northing negative in the south.
    {"Eastings", 0, 1000, "an easting outside 0 to 1000 km", true},
    {"Northings", -10000, 10000, "a northing beyond 10000 km", true},
};

} // namespace

QByteArray ReadImportFile(const QString& path, int32_t number, const QString& source, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        Raise(number, source, QStringLiteral("The file '%1' does not exist.").arg(path));
    // Opening a named pipe waits for a writer, and a device never ends.
    if (!info.isFile())
        Raise(number, source, QStringLiteral("'%1' is no regular file and cannot be imported.").arg(path));
    if (info.size() > maxBytes)
        Raise(number, source,
              QStringLiteral("The file '%1' is too large to import (%2 bytes, at most %3).")
                  .arg(path)
                  .arg(info.size())
                  .arg(maxBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Raise(number, source, QStringLiteral("Cannot open the file '%1': %2").arg(path, file.errorString()));
    // Read for the size measured: a buffer of the bound's size would cost a page of memory for
    // every page read, many times the read itself. The file may have grown since it was
    // measured; then the rest is read up to the bound.
    QByteArray bytes = file.read(std::min(info.size(), maxBytes) + 1);
    if (bytes.size() > info.size() && bytes.size() <= maxBytes && file.error() == QFileDevice::NoError)
        bytes += file.read(maxBytes + 1 - bytes.size());
    if (bytes.size() > maxBytes)
        Raise(number, source, QStringLiteral("The file '%1' is too large to import.").arg(path));
    if (file.error() != QFileDevice::NoError)
        Raise(number, source, QStringLiteral("Cannot read the file '%1': %2").arg(path, file.errorString()));
    return bytes;
}

void CheckRecordCharacters(QStringView text, const QString& field, const QString& where, int32_t number,
                           const QString& source)
{
    const qsizetype at = Clipboard::FirstForeignCharacter(text, true);
    if (at >= 0)
        Raise(number, source,
              QStringLiteral("%1: the field '%2' holds the character U+%3 at position %4, which no text of a record "
                             "can carry.")
                  .arg(where, field)
                  .arg(uint(text[at].unicode()), 4, 16, QLatin1Char('0'))
                  .arg(at + 1));
}

void CheckGliderClass(QStringView text, const QString& where, int32_t number, const QString& source)
{
    bool whole = false;
    const int value = text.trimmed().toInt(&whole);
    if (!text.isEmpty() && (!whole || value < 0 || value > 3))
        Raise(number, source,
              QStringLiteral("%1: the glider class '%2' is none the program knows (1 flexible wing, 2 rigid wing, 3 "
                             "paraglider, 0 or empty for none).")
                  .arg(where, QuoteBeginning(text)));
}

bool IsUTM(QStringView positionType)
{
    return positionType.trimmed() == QLatin1String("UTM");
}

QString PositionFault(const QString& column, double value, bool utm)
{
    const qsizetype position = column.indexOf(QLatin1String("Position"), 0, Qt::CaseInsensitive);
    if (position < 0)
        return {};
    const QStringView suffix = QStringView(column).mid(position + 8);
    for (const Range& range : kRanges) {
        if (suffix.compare(QLatin1String(range.suffix), Qt::CaseInsensitive) != 0)
            continue;
        if (range.gridOnly && !utm)
            return {};
        if (!std::isfinite(value) || value < range.low || value > range.high)
            return QLatin1String(range.what);
        return {};
    }
    return {};
}

void CheckPosition(const QString& column, double value, bool utm, const QString& where, int32_t number,
                   const QString& source)
{
    const QString fault = PositionFault(column, value, utm);
    if (!fault.isEmpty())
        Raise(number, source,
              QStringLiteral("%1: the field '%2' holds %3, %4, a position that cannot exist.")
                  .arg(where, column, QString::number(value, 'g', 12), fault));
}

std::optional<int32_t> WholeNumber(QStringView text)
{
    const QByteArray digits = text.trimmed().toLatin1();
    int32_t value = 0;
    const char* end = digits.constData() + digits.size();
    const auto [stop, error] = std::from_chars(digits.constData(), end, value);
    if (digits.isEmpty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

void SetInfo(Automation::IProgress* progress, double percent, Dao::Transaction& transaction,
             const std::function<void()>& finish)
{
    if (!progress)
        return;
    try {
        progress->SetInfo(percent);
    } catch (const Error& error) {
        if (error.Number() == errCancelled) {
            if (finish)
                finish();
            transaction.Commit();
        }
        throw;
    }
}

void RaiseAt(const QString& where)
{
    try {
        throw;
    } catch (const Error& error) {
        Raise(error.Number(), error.Source(), where + QStringLiteral(": ") + error.Description());
    } catch (const std::exception& error) {
        Raise(51, QStringLiteral("VXDatabase"), where + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Raise(51, QStringLiteral("VXDatabase"), where + QStringLiteral(": internal error"));
    }
}

} // namespace VXDatabase::modImportFile
