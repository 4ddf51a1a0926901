// The settings store's keys, defaults and value forms over the profile functions (see CSettings.h).
#include "CSettings.h"
#include "SettingsBound.h"

#include <Automation/Error.h>
#include <Automation/Variant.h>
#include <Profile/Profile.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <limits>
#include <optional>

#include <sys/stat.h>

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kCoordinates = QStringLiteral("Coordinates");
const QString kGrid = QStringLiteral("Grid");
const QString kListView = QStringLiteral("ListView");
const QString kColWidth = QStringLiteral(".ColWidth");
const QString kDefaultWidth = QStringLiteral("1500");

// The old runtime's "Path/File access error".
constexpr int32_t errPathFileAccess = 75;

// The leading number of the text, "." as decimal point whatever the regional settings, so that
// every machine reads the file alike; nullopt beyond the range of a double.
std::optional<double> LeadingNumber(const QString& text)
{
    try {
        return Automation::Val(text);
    } catch (const Automation::Error&) {
        return std::nullopt;
    }
}

QString WidthText(double width)
{
    return QString::number(width, 'g', QLocale::FloatingPointShortest);
}

struct FailureReport {
    QMutex lock;
    CSettings::WriteFailureReport report;
    QSet<QString> told; // files whose failure was told and that have not been written since
    std::atomic<bool> anyTold = false; // so that a write that succeeds takes no lock
};

FailureReport& Failures()
{
    static FailureReport failures;
    return failures;
}

struct OversizeState {
    QMutex lock;
    SettingsBound::OversizeReport report;
    QSet<QString> told; // files told as too large and not seen within the bound since
};

OversizeState& Oversizes()
{
    static OversizeState state;
    return state;
}

// Whether the file is beyond the bound, told the first time it is found so.
bool Oversized(const QString& file)
{
    struct stat info {};
    const bool oversized = !file.isEmpty() && ::stat(QFile::encodeName(file).constData(), &info) == 0
        && S_ISREG(info.st_mode) && qint64(info.st_size) > SettingsBound::kMaxFileBytes;
    OversizeState& state = Oversizes();
    QMutexLocker locker(&state.lock);
    if (!oversized) {
        if (!state.told.isEmpty())
            state.told.remove(QFileInfo(file).canonicalFilePath());
        return false;
    }
    // One file, however it is named: the program reads it from its folder as started, the
    // report plug-in from its own folder with the links resolved.
    const QString name = QFileInfo(file).canonicalFilePath();
    if (state.told.contains(name))
        return true;
    state.told.insert(name);
    const SettingsBound::OversizeReport report = state.report;
    locker.unlock();
    if (report)
        report(file, qint64(info.st_size));
    return true;
}

} // namespace

void SettingsBound::setOversizeReport(OversizeReport report)
{
    OversizeState& state = Oversizes();
    QMutexLocker locker(&state.lock);
    state.report = std::move(report);
    state.told.clear();
}

void CSettings::setPath(const QString& folder)
{
    m_folder = folder;
    m_file = folder + QStringLiteral("/Vexal.ini");
}

QString CSettings::ReadText(const QString& section, const QString& key, const QString& defaultValue, int size) const
{
    if (Oversized(m_file))
        return defaultValue.left(size - 1);
    return Profile::GetPrivateProfileString(section, key, defaultValue, size, m_file);
}

int32_t CSettings::ReadNumber(const QString& section, const QString& key, int32_t defaultValue) const
{
    const std::optional<double> number = LeadingNumber(ReadText(section, key, QString::number(defaultValue)));
    if (!number)
        return defaultValue;
    const double rounded = Automation::RoundHalfEven(*number);
    // Such a number stopped the old program with an overflow; the key's default serves instead.
    if (rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(rounded);
}

int32_t CSettings::ReadNumber(const QString& section, const QString& key, int32_t defaultValue, int32_t low,
                              int32_t high) const
{
    const int32_t number = ReadNumber(section, key, defaultValue);
    return number < low || number > high ? defaultValue : number;
}

// Widths are not rounded: a stored fraction takes effect, and a word reads as 0.
double CSettings::ReadWidth(const QString& section, const QString& key) const
{
    return LeadingNumber(ReadText(section, key, kDefaultWidth)).value_or(1500.0);
}

bool CSettings::ReadFlag(const QString& section, const QString& key) const
{
    // Every flag of the file defaults to true; only exactly "1" is true once a value is stored.
    return ReadText(section, key, QStringLiteral("1")) == QLatin1String("1");
}

void CSettings::setWriteFailureReport(WriteFailureReport report)
{
    FailureReport& failures = Failures();
    QMutexLocker locker(&failures.lock);
    failures.report = std::move(report);
    failures.told.clear();
    failures.anyTold = false;
}

void CSettings::WriteText(const QString& section, const QString& key, const QString& value)
{
    if (Oversized(m_file))
        return;
    QString why;
    // The bound is kept on what is written too: the program's own write never makes the file
    // one that it then refuses to read.
    bool changed = false;
    const bool written =
        Profile::WritePrivateProfileString(section, key, value, m_file, &why, SettingsBound::kMaxFileBytes, &changed);
    FailureReport& failures = Failures();
    if (written && !failures.anyTold.load(std::memory_order_relaxed))
        return;
    // A write that changes nothing wrote no file: the failure told before still stands.
    if (written && !changed)
        return;
    QMutexLocker locker(&failures.lock);
    if (written) {
        failures.told.remove(m_file);
        failures.anyTold = !failures.told.isEmpty();
        return;
    }
    if (!failures.report)
        Automation::Raise(errPathFileAccess, QStringLiteral("VXClasses.CSettings"),
                          QStringLiteral("Path/File access error: the settings file \"%1\" could not be written (%2)")
                              .arg(m_file, why));
    if (failures.told.contains(m_file))
        return;
    failures.told.insert(m_file);
    failures.anyTold = true;
    const WriteFailureReport report = failures.report;
    locker.unlock();
    report(m_file, why);
}

void CSettings::WriteNumber(const QString& section, const QString& key, int32_t value)
{
    WriteText(section, key, QString::number(value));
}

void CSettings::WriteFlag(const QString& section, const QString& key, bool value)
{
    WriteText(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void CSettings::SaveMRU(int16_t intIndex, const QString& strValue)
{
    WriteText(QStringLiteral("MRU"), QStringLiteral("MRU") + QString::number(intIndex), strValue);
}

QString CSettings::GetMRU(int16_t intIndex) const
{
    // A path is read whole: one cut short would reopen another file, or none.
    return ReadText(QStringLiteral("MRU"), QStringLiteral("MRU") + QString::number(intIndex), QString(), 4096);
}

void CSettings::SaveFileInFront(const QString& strPath)
{
    WriteText(QStringLiteral("MRU"), QStringLiteral("InFront"), strPath);
}

QString CSettings::GetFileInFront() const
{
    return ReadText(QStringLiteral("MRU"), QStringLiteral("InFront"), QString(), 4096);
}

void CSettings::SaveGridSettings(const IGridControl& grd, const IComboBoxControl* cbo)
{
    if (cbo)
        WriteNumber(kGrid, cbo->Name() + QStringLiteral(".ListIndex"), cbo->ListIndex());
    for (int i = 0; i < grd.ColumnCount(); ++i)
        WriteText(kGrid, grd.Name() + kColWidth + QString::number(i), WidthText(grd.ColumnWidth(i)));
}

void CSettings::GetGridSettings(IGridControl& grd, IComboBoxControl* cbo) const
{
    if (cbo)
        cbo->setListIndex(ReadNumber(kGrid, cbo->Name() + QStringLiteral(".ListIndex"), 0));
    for (int i = 0; i < grd.ColumnCount(); ++i)
        grd.setColumnWidth(i, ReadWidth(kGrid, grd.Name() + kColWidth + QString::number(i)));
}

void CSettings::SaveListViewSettings(const IListViewControl& lvw, const QString& strSort)
{
    WriteText(kListView, lvw.Name() + QStringLiteral(".Sort"), strSort);
    for (int i = 1; i <= lvw.ColumnCount(); ++i)
        WriteText(kListView, lvw.Name() + kColWidth + QString::number(i), WidthText(lvw.ColumnWidth(i)));
}

void CSettings::GetListViewSettings(IListViewControl& lvw, QString* strSort) const
{
    const QString sort = ReadText(kListView, lvw.Name() + QStringLiteral(".Sort"), QString());
    if (strSort)
        *strSort = sort;
    // The first column of every list view holds the record key and stays hidden.
    if (lvw.ColumnCount() >= 1)
        lvw.setColumnWidth(1, 0.0);
    for (int i = 2; i <= lvw.ColumnCount(); ++i)
        lvw.setColumnWidth(i, ReadWidth(kListView, lvw.Name() + kColWidth + QString::number(i)));
}

void CSettings::SaveLanguage(const QString& strValue)
{
    WriteText(kGeneral, QStringLiteral("Language"), strValue);
}

QString CSettings::GetLanguage() const
{
    return ReadText(kGeneral, QStringLiteral("Language"), QStringLiteral("eng"));
}

void CSettings::SaveShowForm(const QString& strForm, int32_t lValue)
{
    WriteNumber(QStringLiteral("ShowForm"), strForm, lValue);
}

int32_t CSettings::GetShowForm(const QString& strForm) const
{
    return ReadNumber(QStringLiteral("ShowForm"), strForm, 1, 0, 1);
}

void CSettings::SetFirstStart(bool b)
{
    WriteFlag(kGeneral, QStringLiteral("FirstStart"), b);
}

bool CSettings::GetFirstStart() const
{
    return ReadFlag(kGeneral, QStringLiteral("FirstStart"));
}

void CSettings::SetDefaultLatitude(int32_t l)
{
    WriteNumber(kCoordinates, QStringLiteral("DefaultLatitude"), l);
}

int32_t CSettings::GetDefaultLatitude() const
{
    return ReadNumber(kCoordinates, QStringLiteral("DefaultLatitude"), 0, 0, 1);
}

void CSettings::SetDefaultLongitude(int32_t l)
{
    WriteNumber(kCoordinates, QStringLiteral("DefaultLongitude"), l);
}

int32_t CSettings::GetDefaultLongitude() const
{
    return ReadNumber(kCoordinates, QStringLiteral("DefaultLongitude"), 1, 0, 1);
}

void CSettings::SetWGS84InputFormat(int32_t l)
{
    WriteNumber(kCoordinates, QStringLiteral("WGS84InputFormat"), l);
}

int32_t CSettings::GetWGS84InputFormat() const
{
    return ReadNumber(kCoordinates, QStringLiteral("WGS84InputFormat"), 2, 0, 3);
}

void CSettings::SetUTMUnit(int32_t l)
{
    WriteNumber(kCoordinates, QStringLiteral("UTMUnit"), l);
}

int32_t CSettings::GetUTMUnit() const
{
    return ReadNumber(kCoordinates, QStringLiteral("UTMUnit"), 0, 0, 1);
}

void CSettings::SetDistanceUnit(int32_t l)
{
    WriteNumber(kCoordinates, QStringLiteral("DistanceUnit"), l);
}

bool CSettings::DistanceInMiles() const
{
    return GetDistanceUnit() == 1;
}

int32_t CSettings::GetDistanceUnit() const
{
    return ReadNumber(kCoordinates, QStringLiteral("DistanceUnit"), 0, 0, 1);
}

void CSettings::SetAltitudeUnit(int32_t l)
{
    WriteNumber(kCoordinates, QStringLiteral("AltitudeUnit"), l);
}

int32_t CSettings::GetAltitudeUnit() const
{
    return ReadNumber(kCoordinates, QStringLiteral("AltitudeUnit"), 0, 0, 1);
}

void CSettings::SetDefaultGeoDate(const QString& str)
{
    WriteText(kCoordinates, QStringLiteral("DefaultGeoDate"), str);
}

QString CSettings::GetDefaultGeoDate() const
{
    return ReadText(kCoordinates, QStringLiteral("DefaultGeoDate"), QStringLiteral("WGS84"));
}

void CSettings::SetDefaultMapZone(const QString& str)
{
    WriteText(kCoordinates, QStringLiteral("DefaultMapZone"), str);
}

QString CSettings::GetDefaultMapZone() const
{
    return ReadText(kCoordinates, QStringLiteral("DefaultMapZone"), QString());
}

void CSettings::SetDefaultPositionTypeAddTurnpoint(int32_t l)
{
    WriteNumber(kCoordinates, QStringLiteral("DefaultPositionTypeAddTurnpoint"), l);
}

int32_t CSettings::GetDefaultPositionTypeAddTurnpoint() const
{
    return ReadNumber(kCoordinates, QStringLiteral("DefaultPositionTypeAddTurnpoint"), 0);
}

void CSettings::SaveCompressDBOnClose(bool b)
{
    WriteFlag(kGeneral, QStringLiteral("CompressDBOnClose"), b);
}

bool CSettings::GetCompressDBOnClose() const
{
    return ReadFlag(kGeneral, QStringLiteral("CompressDBOnClose"));
}

void CSettings::SaveResultsPositionType(int32_t pk, const QString& strValue)
{
    WriteText(kGeneral, QStringLiteral("ResultPositionType") + QString::number(pk), strValue);
}

QString CSettings::GetResultsPositionType(int32_t pk) const
{
    return ReadText(kGeneral, QStringLiteral("ResultPositionType") + QString::number(pk), QString());
}

void CSettings::SetSplitterLeft(int32_t l)
{
    WriteNumber(kGeneral, QStringLiteral("SplitterLeft"), l);
}

int32_t CSettings::GetSplitterLeft() const
{
    return ReadNumber(kGeneral, QStringLiteral("SplitterLeft"), 2600);
}

void CSettings::SetDigitsLongitude(int32_t l)
{
    WriteNumber(kGeneral, QStringLiteral("DigitsLongitude"), l);
}

int32_t CSettings::GetDigitsLongitude() const
{
    return ReadNumber(kGeneral, QStringLiteral("DigitsLongitude"), 2, 2, 4);
}

void CSettings::SaveImportSourceDir(const QString& strValue)
{
    WriteText(kGeneral, QStringLiteral("ImportSourceDir"), strValue);
}

QString CSettings::GetImportSourceDir() const
{
    return ReadText(kGeneral, QStringLiteral("ImportSourceDir"), m_folder + QStringLiteral("/Data"));
}

void CSettings::SaveFormState(const QString& strFormName, const QString& strValue)
{
    WriteText(QStringLiteral("Form"), strFormName, strValue);
}

QString CSettings::GetFormState(const QString& strFormName) const
{
    return ReadText(QStringLiteral("Form"), strFormName, QString(), 4096);
}

void CSettings::SetUseDefaultViewer(bool b)
{
    WriteFlag(kGeneral, QStringLiteral("UseDefaultViewer"), b);
}

bool CSettings::GetUseDefaultViewer() const
{
    return ReadFlag(kGeneral, QStringLiteral("UseDefaultViewer"));
}

void CSettings::SaveGPSPath(const QString& strValue)
{
    WriteText(QStringLiteral("GPS"), QStringLiteral("Path"), strValue);
}

QString CSettings::GetGPSPath() const
{
    return ReadText(QStringLiteral("GPS"), QStringLiteral("Path"), QString(), 4096);
}

void CSettings::SetGPSTimeout(int32_t l)
{
    WriteNumber(QStringLiteral("GPS"), QStringLiteral("Timeout"), l);
}

int32_t CSettings::GetGPSTimeout() const
{
    return ReadNumber(QStringLiteral("GPS"), QStringLiteral("Timeout"), 60000, 0, std::numeric_limits<int32_t>::max());
}
