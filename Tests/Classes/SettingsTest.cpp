// The settings store on a settings file in a folder of the test: every member's section, key,
// stored form and default, the reading rules for numbers, flags and widths, and no cache.
#include <CSettings.h>
#include <SettingsBound.h>

#include <Profile/Profile.h>

#include "FullDisk.h"
#include "QStringPrinter.h"
#include "VBAssert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <map>

namespace {

class SettingsFile : public ::testing::Test {
protected:
    SettingsFile() { settings.setPath(m_dir.path()); }

    QString File() const { return m_dir.filePath("Vexal.ini"); }
    QString Stored(const QString& section, const QString& key) const
    {
        return Profile::GetPrivateProfileString(section, key, "<missing>", 8192, File());
    }
    void Store(const QString& section, const QString& key, const QString& value) const
    {
        ASSERT_TRUE(Profile::WritePrivateProfileString(section, key, value, File()));
    }

    QTemporaryDir m_dir;
    CSettings settings;
};

// Every text, number and flag member by its getter (as text) and its setter.
struct Member {
    const char* name;
    std::function<QString(const CSettings&)> get;
    std::function<void(CSettings&)> set; // writes the value below
    const char* section;
    const char* key;
    QString stored;         // the text the setter writes
    QString defaultText;    // what the getter returns on a missing file
};

QString Flag(bool b)
{
    return b ? "true" : "false";
}

const std::vector<Member>& Members()
{
    static const std::vector<Member> members = {
        {"MRU", [](const CSettings& s) { return s.GetMRU(3); }, [](CSettings& s) { s.SaveMRU(3, "/data/Open 2024.mdb"); },
         "MRU", "MRU3", "/data/Open 2024.mdb", ""},
        {"Language", [](const CSettings& s) { return s.GetLanguage(); }, [](CSettings& s) { s.SaveLanguage("deu"); },
         "General", "Language", "deu", "eng"},
        {"ShowForm", [](const CSettings& s) { return QString::number(s.GetShowForm("ReloadAtStart")); },
         [](CSettings& s) { s.SaveShowForm("ReloadAtStart", 0); }, "ShowForm", "ReloadAtStart", "0", "1"},
        {"FirstStart", [](const CSettings& s) { return Flag(s.GetFirstStart()); },
         [](CSettings& s) { s.SetFirstStart(false); }, "General", "FirstStart", "0", "true"},
        {"DefaultLatitude", [](const CSettings& s) { return QString::number(s.GetDefaultLatitude()); },
         [](CSettings& s) { s.SetDefaultLatitude(1); }, "Coordinates", "DefaultLatitude", "1", "0"},
        {"DefaultLongitude", [](const CSettings& s) { return QString::number(s.GetDefaultLongitude()); },
         [](CSettings& s) { s.SetDefaultLongitude(0); }, "Coordinates", "DefaultLongitude", "0", "1"},
        {"WGS84InputFormat", [](const CSettings& s) { return QString::number(s.GetWGS84InputFormat()); },
         [](CSettings& s) { s.SetWGS84InputFormat(3); }, "Coordinates", "WGS84InputFormat", "3", "2"},
        {"UTMUnit", [](const CSettings& s) { return QString::number(s.GetUTMUnit()); },
         [](CSettings& s) { s.SetUTMUnit(1); }, "Coordinates", "UTMUnit", "1", "0"},
        {"DistanceUnit", [](const CSettings& s) { return QString::number(s.GetDistanceUnit()); },
         [](CSettings& s) { s.SetDistanceUnit(1); }, "Coordinates", "DistanceUnit", "1", "0"},
        {"AltitudeUnit", [](const CSettings& s) { return QString::number(s.GetAltitudeUnit()); },
         [](CSettings& s) { s.SetAltitudeUnit(1); }, "Coordinates", "AltitudeUnit", "1", "0"},
        {"DefaultGeoDate", [](const CSettings& s) { return s.GetDefaultGeoDate(); },
         [](CSettings& s) { s.SetDefaultGeoDate("European 1950"); }, "Coordinates", "DefaultGeoDate", "European 1950",
         "WGS84"},
        {"DefaultMapZone", [](const CSettings& s) { return s.GetDefaultMapZone(); },
         [](CSettings& s) { s.SetDefaultMapZone("32T"); }, "Coordinates", "DefaultMapZone", "32T", ""},
        {"DefaultPositionTypeAddTurnpoint",
         [](const CSettings& s) { return QString::number(s.GetDefaultPositionTypeAddTurnpoint()); },
         [](CSettings& s) { s.SetDefaultPositionTypeAddTurnpoint(2); }, "Coordinates",
         "DefaultPositionTypeAddTurnpoint", "2", "0"},
        {"CompressDBOnClose", [](const CSettings& s) { return Flag(s.GetCompressDBOnClose()); },
         [](CSettings& s) { s.SaveCompressDBOnClose(false); }, "General", "CompressDBOnClose", "0", "true"},
        {"ResultsPositionType", [](const CSettings& s) { return s.GetResultsPositionType(42); },
         [](CSettings& s) { s.SaveResultsPositionType(42, "UTM"); }, "General", "ResultPositionType42", "UTM", ""},
        {"SplitterLeft", [](const CSettings& s) { return QString::number(s.GetSplitterLeft()); },
         [](CSettings& s) { s.SetSplitterLeft(-120); }, "General", "SplitterLeft", "-120", "2600"},
        {"DigitsLongitude", [](const CSettings& s) { return QString::number(s.GetDigitsLongitude()); },
         [](CSettings& s) { s.SetDigitsLongitude(3); }, "General", "DigitsLongitude", "3", "2"},
        {"FormState", [](const CSettings& s) { return s.GetFormState("frmOptions"); },
         [](CSettings& s) { s.SaveFormState("frmOptions", "chkA=1;txtB=x"); }, "Form", "frmOptions", "chkA=1;txtB=x", ""},
        {"UseDefaultViewer", [](const CSettings& s) { return Flag(s.GetUseDefaultViewer()); },
         [](CSettings& s) { s.SetUseDefaultViewer(false); }, "General", "UseDefaultViewer", "0", "true"},
        {"GPSPath", [](const CSettings& s) { return s.GetGPSPath(); },
         [](CSettings& s) { s.SaveGPSPath("/opt/gps/evaluate"); }, "GPS", "Path", "/opt/gps/evaluate", ""},
        {"GPSTimeout", [](const CSettings& s) { return QString::number(s.GetGPSTimeout()); },
         [](CSettings& s) { s.SetGPSTimeout(1500); }, "GPS", "Timeout", "1500", "60000"},
    };
    return members;
}

TEST_F(SettingsFile, EveryMemberGivesItsDefaultWithoutAFile)
{
    for (const Member& m : Members())
        EXPECT_EQ(m.get(settings), m.defaultText) << m.name;
    EXPECT_EQ(settings.GetImportSourceDir(), m_dir.path() + "/Data");
    EXPECT_FALSE(QFile::exists(File())); // reading creates nothing
}

TEST_F(SettingsFile, EveryMemberWritesItsKeyAndReadsItBack)
{
    for (const Member& m : Members()) {
        m.set(settings);
        EXPECT_EQ(Stored(m.section, m.key), m.stored) << m.name;
    }
    // Read back through another instance: nothing is cached, every instance reads the file.
    CSettings other;
    other.setPath(m_dir.path());
    for (const Member& m : Members()) {
        // The values written are none of the defaults; the flags are written false.
        const QString expected = m.defaultText == "true" ? "false" : m.stored;
        EXPECT_EQ(m.get(other), expected) << m.name;
    }
    settings.SaveImportSourceDir("/home/meet/old data");
    EXPECT_EQ(other.GetImportSourceDir(), "/home/meet/old data");
    EXPECT_EQ(Stored("General", "ImportSourceDir"), "/home/meet/old data");

    // A change by hand takes effect at the next read.
    Store("General", "Language", "fra");
    EXPECT_EQ(other.GetLanguage(), "fra");
}

TEST_F(SettingsFile, NumbersAreTheLeadingNumberRoundedHalfToEven)
{
    struct Case {
        const char* stored;
        int32_t expected;
    } cases[] = {
        {"12.5", 12}, {"13.5", 14}, {"-2.5", -2}, {" 7abc", 7}, {"abc", 0}, {"", 0}, {"1e3", 1000},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        // Beyond 32 bits, or beyond any number: the key's default, not an overflow.
        {"2147483647.5", 2600}, {"99999999999", 2600}, {"-3000000000", 2600}, {"1e400", 2600},
    };
    for (const Case& c : cases) {
        Store("General", "SplitterLeft", c.stored);
        EXPECT_EQ(settings.GetSplitterLeft(), c.expected) << c.stored;
    }
    Store("ShowForm", "ShowAskSaveDetail", "0");
    EXPECT_EQ(settings.GetShowForm("ShowAskSaveDetail"), 0);
    EXPECT_EQ(settings.GetShowForm("NoSuchTopic"), 1);
}

// A number that picks a list entry reads as its default outside the entries the
// windows offer, as a missing key does: a position format of 99 would leave the position
// control without a frame to show.
TEST_F(SettingsFile, ChoicesOutsideTheirListReadAsTheirDefault)
{
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        std::function<int32_t(const CSettings&)> get;
        int32_t expected;
    };
    const Case cases[] = {
        {"Coordinates", "WGS84InputFormat", "99", [](const CSettings& s) { return s.GetWGS84InputFormat(); }, 2},
        {"Coordinates", "WGS84InputFormat", "-1", [](const CSettings& s) { return s.GetWGS84InputFormat(); }, 2},
        {"Coordinates", "WGS84InputFormat", "3", [](const CSettings& s) { return s.GetWGS84InputFormat(); }, 3},
        {"Coordinates", "WGS84InputFormat", "0", [](const CSettings& s) { return s.GetWGS84InputFormat(); }, 0},
        {"Coordinates", "DefaultLatitude", "2", [](const CSettings& s) { return s.GetDefaultLatitude(); }, 0},
        {"Coordinates", "DefaultLongitude", "-1", [](const CSettings& s) { return s.GetDefaultLongitude(); }, 1},
        {"General", "DigitsLongitude", "1", [](const CSettings& s) { return s.GetDigitsLongitude(); }, 2},
        {"General", "DigitsLongitude", "4", [](const CSettings& s) { return s.GetDigitsLongitude(); }, 4},
        {"General", "DigitsLongitude", "9", [](const CSettings& s) { return s.GetDigitsLongitude(); }, 2},
        {"GPS", "Timeout", "-5", [](const CSettings& s) { return s.GetGPSTimeout(); }, 60000},
        {"GPS", "Timeout", "0", [](const CSettings& s) { return s.GetGPSTimeout(); }, 0},
        // The settings of two states: any other number is the default, whoever asks.
        {"Coordinates", "DistanceUnit", "2", [](const CSettings& s) { return s.GetDistanceUnit(); }, 0},
        {"Coordinates", "DistanceUnit", "2", [](const CSettings& s) { return int32_t(s.DistanceInMiles()); }, 0},
        {"Coordinates", "DistanceUnit", "-1", [](const CSettings& s) { return s.GetDistanceUnit(); }, 0},
        {"Coordinates", "DistanceUnit", "1", [](const CSettings& s) { return int32_t(s.DistanceInMiles()); }, 1},
        {"Coordinates", "AltitudeUnit", "7", [](const CSettings& s) { return s.GetAltitudeUnit(); }, 0},
        {"Coordinates", "UTMUnit", "3", [](const CSettings& s) { return s.GetUTMUnit(); }, 0},
        {"ShowForm", "ReloadAtStart", "2", [](const CSettings& s) { return s.GetShowForm("ReloadAtStart"); }, 1},
        {"ShowForm", "ReloadAtStart", "0", [](const CSettings& s) { return s.GetShowForm("ReloadAtStart"); }, 0},
    };
    for (const Case& c : cases) {
        Store(c.section, c.key, c.stored);
        EXPECT_EQ(c.get(settings), c.expected) << c.key << "=" << c.stored;
    }
}

TEST_F(SettingsFile, FlagsAreTrueOnlyForExactlyOne)
{
    struct Case {
        const char* stored;
        bool expected;
    } cases[] = {{"1", true}, {"0", false}, {"-1", false}, {"True", false}, {"yes", false}, {"", false},
                 {" 1 ", true}}; // blanks around a value are no part of it
    for (const Case& c : cases) {
        for (const char* key : {"FirstStart", "CompressDBOnClose", "UseDefaultViewer"})
            Store("General", key, c.stored);
        EXPECT_EQ(settings.GetFirstStart(), c.expected) << c.stored;
        EXPECT_EQ(settings.GetCompressDBOnClose(), c.expected) << c.stored;
        EXPECT_EQ(settings.GetUseDefaultViewer(), c.expected) << c.stored;
    }
    settings.SetFirstStart(true);
    EXPECT_EQ(Stored("General", "FirstStart"), "1");
}

TEST_F(SettingsFile, TextsAreCutToTheirBuffers)
{
    const QString longText(5000, u'x');
    settings.SaveMRU(1, longText);
    settings.SaveFormState("frmLong", longText);
    settings.SaveGPSPath(longText);
    EXPECT_EQ(settings.GetMRU(1).size(), 4095);
    EXPECT_EQ(settings.GetFormState("frmLong").size(), 4095);
    EXPECT_EQ(settings.GetGPSPath().size(), 4095);
}

// A file of megabytes (a value pasted into it by hand or by another program) is no settings file
// the program wrote: it is neither read nor written, whatever member asks, and told once.
TEST_F(SettingsFile, AFileBeyondTheBoundIsToldOnceAndNeitherReadNorWritten)
{
    const QByteArray huge = "[General]\nLanguage=deu\nSplitterLeft=3000\n[Form]\nfrmHuge=" + QByteArray(20 << 20, 'x')
        + "\n[GPS]\nPath=/opt/gps\n";
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(huge), huge.size());
    }
    QStringList told;
    const struct Reset {
        ~Reset() { SettingsBound::setOversizeReport(nullptr); }
    } reset;
    SettingsBound::setOversizeReport([&](const QString& file, qint64 bytes) { told << file + ": " + QString::number(bytes); });
    // Another reader reaches the same file through a linked folder, as the report plug-in
    // reaches it from its own folder: still one file, told once.
    QTemporaryDir aside;
    ASSERT_TRUE(QFile::link(m_dir.path(), aside.filePath("app")));
    CSettings other;
    other.setPath(aside.filePath("app"));
    EXPECT_EQ(settings.GetLanguage(), "eng");
    EXPECT_EQ(settings.GetSplitterLeft(), 2600);
    EXPECT_EQ(settings.GetFormState("frmHuge"), "");
    EXPECT_EQ(other.GetGPSPath(), "");
    settings.SaveFormState("frmHuge", "short");
    other.SaveLanguage("fra");
    other.SetSplitterLeft(1234);
    EXPECT_EQ(told, QStringList{File() + ": " + QString::number(huge.size())});
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == huge) << "the file was written";
    }

    // Once shortened, the file is read and written again, and a file that grows beyond the bound
    // again is told again.
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\nLanguage=deu\n");
    }
    EXPECT_EQ(settings.GetLanguage(), "deu");
    settings.SetSplitterLeft(1234);
    EXPECT_EQ(other.GetSplitterLeft(), 1234);
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("[Form]\nfrmHuge=" + QByteArray(SettingsBound::kMaxFileBytes, 'y') + "\n");
    }
    EXPECT_EQ(settings.GetLanguage(), "eng");
    EXPECT_EQ(told.size(), 2);
}

// A file just within the bound: a write that would take it beyond is refused and told, and a
// write that changes nothing in between writes no file, so the next refused one is not told again.
TEST_F(SettingsFile, AWriteBeyondTheBoundIsToldOnceAlsoAfterAWriteThatChangesNothing)
{
    const QByteArray head = "[General]\nSplitterLeft=3000\n[Form]\nfrmHuge=";
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head + QByteArray(SettingsBound::kMaxFileBytes - head.size() - 20, 'x') + "\n");
    }
    QStringList told;
    CSettings::setWriteFailureReport([&](const QString& file, const QString& why) { told << file + ": " + why; });
    settings.SaveFormState("frmOne", "a value long enough to pass the bound");
    settings.SetSplitterLeft(3000); // as the file holds it
    settings.SaveFormState("frmTwo", "another value, longer still, to pass the bound");
    settings.SetSplitterLeft(2999); // within the bound: written
    settings.SaveFormState("frmThree", "a third value long enough to pass the bound");
    CSettings::setWriteFailureReport(nullptr);
    ASSERT_EQ(told.size(), 2) << told.join('\n').toStdString();
    EXPECT_TRUE(told[0].contains("beyond the")) << told[0].toStdString();
    EXPECT_EQ(settings.GetSplitterLeft(), 2999);
    EXPECT_EQ(settings.GetFormState("frmOne"), "");
}

TEST_F(SettingsFile, AFailedWriteIsReported)
{
    CSettings nowhere;
    nowhere.setPath(m_dir.filePath("missing folder"));
    EXPECT_VB_ERROR(nowhere.SaveLanguage("deu"), 75);
    EXPECT_EQ(nowhere.GetLanguage(), "eng");
}

// A settings path that is no regular file is refused, never replaced, and a full disk keeps
// every setting of the old file; the program hears of it once, and the writes after go on.
TEST_F(SettingsFile, AFileThatCannotBeWrittenIsToldOnceAndKeepsWhatItWas)
{
    FullDisk disk;
    SKIP_WITHOUT_FULL_DISK(disk);
    const QString full = disk.FilePath("Vexal.ini");
    {
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\r\nLanguage=deu\r\nSplitterLeft=3000\r\n");
    }
    disk.Fill();
    const QString pipe = m_dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString linked = m_dir.filePath("linked");
    ASSERT_TRUE(QDir().mkdir(linked));
    ASSERT_TRUE(QFile::link(pipe, linked + "/Vexal.ini"));

    QStringList told;
    CSettings::setWriteFailureReport([&](const QString& file, const QString& why) { told << file + ": " + why; });
    for (const QString& folder : {disk.Folder(), linked}) {
        CSettings broken;
        broken.setPath(folder);
        // Each of these writes a different value, so each reaches the disk.
        for (int width = 1000; width < 1004; ++width)
            broken.SetSplitterLeft(width);
        broken.SaveLanguage("fra");
    }
    CSettings::setWriteFailureReport(nullptr);
    ASSERT_EQ(told.size(), 2) << told.join('\n').toStdString();
    EXPECT_TRUE(told[0].contains(full) && told[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << told[0].toStdString();
    EXPECT_TRUE(told[1].contains("no regular file")) << told[1].toStdString();
    QFile old(full);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("[General]\r\nLanguage=deu\r\nSplitterLeft=3000\r\n"));
    EXPECT_TRUE(QFileInfo(linked + "/Vexal.ini").isSymLink());
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    // Without a report the failure is raised, with its cause.
    CSettings broken;
    broken.setPath(linked);
    EXPECT_VB_ERROR(broken.SaveLanguage("ita"), 75);
}

class FakeGrid : public IGridControl {
public:
    FakeGrid(QString name, std::vector<double> widths) : m_name(std::move(name)), widths(std::move(widths)) {}
    QString Name() const override { return m_name; }
    int ColumnCount() const override { return static_cast<int>(widths.size()); }
    double ColumnWidth(int column) const override { return widths.at(column); }
    void setColumnWidth(int column, double width) override { widths.at(column) = width; }

    QString m_name;
    std::vector<double> widths;
};

class FakeListView : public IListViewControl {
public:
    FakeListView(QString name, std::vector<double> widths) : m_name(std::move(name)), widths(std::move(widths)) {}
    QString Name() const override { return m_name; }
    int ColumnCount() const override { return static_cast<int>(widths.size()); }
    double ColumnWidth(int column) const override { return widths.at(column - 1); }
    void setColumnWidth(int column, double width) override { widths.at(column - 1) = width; }

    QString m_name;
    std::vector<double> widths;
};

class FakeComboBox : public IComboBoxControl {
public:
    QString Name() const override { return "cboTask"; }
    int32_t ListIndex() const override { return index; }
    void setListIndex(int32_t i) override { index = i; }
    int32_t index = -1;
};

TEST_F(SettingsFile, GridWidthsAndComboIndex)
{
    FakeGrid grid("grdResult", {800, 1234.5, 2000});
    FakeComboBox combo;
    combo.index = 4;
    settings.SaveGridSettings(grid, &combo);
    EXPECT_EQ(Stored("Grid", "grdResult.ColWidth0"), "800");
    EXPECT_EQ(Stored("Grid", "grdResult.ColWidth1"), "1234.5");
    EXPECT_EQ(Stored("Grid", "cboTask.ListIndex"), "4");

    Store("Grid", "grdResult.ColWidth2", "wide");
    FakeGrid restored("grdResult", {0, 0, 0, 0});
    FakeComboBox other;
    settings.GetGridSettings(restored, &other);
    // A fraction takes effect, a word is 0, a column never saved gets 1500.
    EXPECT_EQ(restored.widths, (std::vector<double>{800, 1234.5, 0, 1500}));
    EXPECT_EQ(other.index, 4);

    // Without a combo box only the widths are written.
    FakeGrid lonely("grdLonely", {10});
    settings.SaveGridSettings(lonely);
    const QStringList keys =
        Profile::GetPrivateProfileString("Grid", std::nullopt, "", 4096, File()).split(QChar(0), Qt::SkipEmptyParts);
    EXPECT_EQ(keys, (QStringList{"cboTask.ListIndex", "grdResult.ColWidth0", "grdResult.ColWidth1",
                                 "grdResult.ColWidth2", "grdLonely.ColWidth0"}));
}

TEST_F(SettingsFile, ListViewHidesItsFirstColumn)
{
    FakeListView list("lvwPilot", {300, 1000.25, 2500});
    settings.SaveListViewSettings(list, "pilLastName ASC");
    EXPECT_EQ(Stored("ListView", "lvwPilot.Sort"), "pilLastName ASC");
    EXPECT_EQ(Stored("ListView", "lvwPilot.ColWidth1"), "300"); // written, though never read back
    EXPECT_EQ(Stored("ListView", "lvwPilot.ColWidth3"), "2500");

    FakeListView restored("lvwPilot", {9, 9, 9, 9});
    QString sort;
    settings.GetListViewSettings(restored, &sort);
    EXPECT_EQ(sort, "pilLastName ASC");
    EXPECT_EQ(restored.widths, (std::vector<double>{0, 1000.25, 2500, 1500}));

    FakeListView fresh("lvwTask", {9, 9});
    sort = "old";
    settings.GetListViewSettings(fresh, &sort);
    EXPECT_EQ(sort, "");
    EXPECT_EQ(fresh.widths, (std::vector<double>{0, 1500}));
}

} // namespace
