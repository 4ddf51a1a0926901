// The profile functions against files the tests write: lookup and trimming rules, buffer cuts,
// the list forms, the encoding guess, and writes that leave the rest of a file as it was.
#include <Profile/Profile.h>

#include "VBAssert.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// Readable failure messages, with the list terminators shown as "|".
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << QString(text).replace(QChar(0), u'|').toStdString() << '"';
}

using namespace Profile;

namespace {

// Each test gets a fresh temporary folder in m_dir, so files written by one test never reach
// another. Every helper works on a name inside that folder, "Test.ini" by default.
class ProfileFile : public ::testing::Test {
protected:
    // Joins the name to the temporary folder. The file need not exist yet.
    QString Path(const QString& name = QStringLiteral("Test.ini")) const { return m_dir.filePath(name); }
    // Replaces the whole file with the raw bytes, so a test sets line ends, byte order marks and
    // old encodings exactly. A failed open ends only this helper, and the calling test goes on.
    void Write(const QByteArray& bytes, const QString& name = QStringLiteral("Test.ini")) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Returns the raw bytes, or "<missing>" when the file cannot be opened, so a file that is gone
    // never compares equal to an empty one.
    QByteArray Read(const QString& name = QStringLiteral("Test.ini")) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The default "?" differs from the empty string, so a case can tell a key that is present but
    // empty from one that is absent. The size counts the terminator, as the readers do.
    QString Get(const QString& section, const QString& key, const QString& def = QStringLiteral("?"),
                int size = 256) const
    {
        return GetPrivateProfileString(section, key, def, size, Path());
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// One file holds each lookup rule: blanks around key and value, paired and unpaired quotes, a line
// without "=", a key repeated in another letter case, a comment that looks like a key, and a
// second copy of General in capitals whose keys are never found.
const QByteArray kSample = "; Settings of the test\n"
                           "[General]\n"
                           "  Language =  eng  \n"
                           "Quoted=\"  padded  \"\n"
                           "Single='x'\n"
                           "Mismatch=\"abc'\n"
                           "OnlyQuote=\"\n"
                           "Empty=\n"
                           "NoEquals\n"
                           "Text=a=b\n"
                           "Dup=first\n"
                           "dup=second\n"
                           "; a comment=not a key\n"
                           "\n"
                           "[Coordinates]\n"
                           "DefaultGeoDate=WGS84\n"
                           "[GENERAL]\n"
                           "Hidden=in the second copy\n";

TEST_F(ProfileFile, ReadsValuesByTheSystemsRules)
{
    Write(kSample);
    // At most size - 1 characters come back, after trimming and quote removal: size 3 gives "en"
    // from "eng", and size 5 gives "  pa" from the quoted "  padded  ".
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        int size;
        QString expected;
    } cases[] = {
        {"General", "Language", "?", 256, "eng"},               // blanks around key and value go
        {"gENERAL", "LANGUAGE", "?", 256, "eng"},               // no letter case
        {"General", "Quoted", "?", 256, "  padded  "},          // quotes keep the blanks inside
        {"General", "Single", "?", 256, "x"},
        {"General", "Mismatch", "?", 256, "\"abc'"},            // quotes that do not pair stay
        {"General", "OnlyQuote", "?", 256, "\""},
        {"General", "Empty", "?", 256, ""},                     // present but empty: not the default
        {"General", "NoEquals", "dflt", 256, "dflt"},
        {"General", "Text", "?", 256, "a=b"},                   // the first "=" ends the key
        {"General", "Dup", "?", 256, "first"},                  // the first key wins
        {"General", "Hidden", "none", 256, "none"},             // the first section wins
        {"General", "; a comment", "?", 256, "?"},              // comments are no keys
        {"General", "Missing", "x  ", 256, "x"},                // the default loses trailing blanks
        {"Nowhere", "Language", "", 256, ""},
        {"Coordinates", "DefaultGeoDate", "?", 256, "WGS84"},
        {"General", "Language", "?", 3, "en"},                  // at most size - 1 characters
        {"General", "Language", "?", 4, "eng"},
        {"General", "Quoted", "?", 5, "  pa"},
        {"General", "Language", "?", 1, ""},
        {"General", "Language", "?", 0, ""},
        {"General", "Missing", "default", 4, "def"},            // the default is cut too
    };
    // The message names section, key and size, since several cases share one key.
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.section, c.key, c.def, c.size), c.expected) << c.section << "/" << c.key << " size " << c.size;
}

// With no file written, the single-value readers give their default. The section list and the
// section lines come back empty instead of the default.
TEST_F(ProfileFile, MissingFileGivesTheDefault)
{
    EXPECT_EQ(Get("General", "Language", "eng"), "eng");
    EXPECT_EQ(GetPrivateProfileString(std::nullopt, std::nullopt, "x", 256, Path()), "");
    EXPECT_EQ(GetPrivateProfileSection("General", 256, Path()), "");
    EXPECT_EQ(GetPrivateProfileInt("General", "Number", 17, Path()), 17);
}

TEST_F(ProfileFile, ListsComeInTheSystemsBufferForm)
{
    Write(kSample);
    // A string of one NUL character, the terminator after each name in the list forms.
    const QString zero(QChar(0));
    // "General" plus its NUL takes 8 characters and "Coordinates" plus its NUL takes 12, so 20 in
    // all. The final terminator makes 21, and the returned string does not hold it. The
    // capitalised second [GENERAL] adds no name.
    const QString sections = "General" + zero + "Coordinates" + zero;
    EXPECT_EQ(GetPrivateProfileString(std::nullopt, std::nullopt, "?", 256, Path()), sections);
    // With no section given, the key is ignored and the section list comes back.
    EXPECT_EQ(GetPrivateProfileString(std::nullopt, "ignored", "?", 256, Path()), sections);
    // The whole list with its final terminator needs 21 characters; one fewer cuts it to size - 2.
    EXPECT_EQ(GetPrivateProfileString(std::nullopt, std::nullopt, "?", 21, Path()), sections);
    // Size 20 is one short, so 20 - 2 = 18 characters remain: "General", its NUL and "Coordinate".
    EXPECT_EQ(GetPrivateProfileString(std::nullopt, std::nullopt, "?", 20, Path()), sections.left(18));
    // Size 2 leaves 2 - 2 = 0 characters.
    EXPECT_EQ(GetPrivateProfileString(std::nullopt, std::nullopt, "?", 2, Path()), "");

    // The key list holds the first spelling of each key in the first copy of the section. It
    // includes NoEquals, drops "dup" and the comment, and gives Language without its blanks.
    // SkipEmptyParts removes the empty piece after the last terminator.
    const QStringList keys = GetPrivateProfileString("general", std::nullopt, "?", 256, Path())
                                 .split(QChar(0), Qt::SkipEmptyParts);
    EXPECT_EQ(keys, (QStringList{"Language", "Quoted", "Single", "Mismatch", "OnlyQuote", "Empty", "NoEquals",
                                 "Text", "Dup"}));
    // A section that is absent gives the default for its key list, unlike the empty section list
    // of a missing file.
    EXPECT_EQ(GetPrivateProfileString("Nowhere", std::nullopt, "dflt", 256, Path()), "dflt");

    // The section form gives whole lines. Blanks around key, "=" and value are trimmed, but quotes
    // stay as written. Both Dup and dup appear, while comments, blank lines and the second copy do
    // not.
    const QString lines = GetPrivateProfileSection("GENERAL", 1024, Path());
    EXPECT_EQ(lines.split(QChar(0), Qt::SkipEmptyParts),
              (QStringList{"Language=eng", "Quoted=\"  padded  \"", "Single='x'", "Mismatch=\"abc'", "OnlyQuote=\"",
                           "Empty=", "NoEquals", "Text=a=b", "Dup=first", "dup=second"}));
    // Unlike the key list, the section lines keep a final terminator in the returned string.
    EXPECT_TRUE(lines.endsWith(zero));
    EXPECT_EQ(GetPrivateProfileSection("General", lines.size() + 1, Path()), lines);
    // The same cut as the section list: one character short of length + 1 leaves size - 2
    // characters.
    EXPECT_EQ(GetPrivateProfileSection("General", lines.size(), Path()), lines.left(lines.size() - 2));
    EXPECT_EQ(GetPrivateProfileSection("Nowhere", 1024, Path()), "");
}

TEST_F(ProfileFile, ReadsWholeNumbers)
{
    // Leading blanks and a sign are accepted, and the digits end at the first other character.
    // "abc" gives 0, while an empty value gives the default 99. 4294967297 gives 1, the value kept
    // in 32 bits.
    Write("[N]\na=42\nb= -7 \nc=12abc\nd=abc\ne=\nf=+5\ng=4294967297\nh=-2147483648\n");
    // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // an int.
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"a", 42}, {"b", -7}, {"c", 12}, {"d", 0}, {"e", 99}, {"f", 5}, {"g", 1},
                 {"h", -2147483647 - 1}, {"missing", 99}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("N", c.key, 99, Path()), c.expected) << c.key;
}

TEST_F(ProfileFile, ReadsUtf8ElseWindows1252)
{
    // Cases cover valid UTF-8, UTF-8 after a byte order mark, and Windows-1252, where 0x80 gives €
    // and 0x8D comes through as U+008D. The last case has a cut sequence on line l, so the whole
    // file is taken as 1252 and the valid "é" in key k becomes two characters.
    struct Case {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"[S]\nk=Z\xC3\xBCrich \xE2\x82\xAC\n", QString::fromUtf8("Zürich €")},
        {"\xEF\xBB\xBF[S]\nk=Gen\xC3\xA8ve\n", QString::fromUtf8("Genève")}, // a byte order mark before the first header
        {"[S]\nk=Z\xFCrich \x80 \x8D\n", QString::fromUtf8("Zürich € ") + QChar(0x8D)},
        {"[S]\nk=caf\xC3\xA9\nl=\xC3\n", QString::fromUtf8("cafÃ©")},           // a sequence cut off: not UTF-8
    };
    // The same file is rewritten for each case, relying on a read seeing the latest change.
    for (const Case& c : cases) {
        Write(c.bytes);
        EXPECT_EQ(Get("S", "k"), c.expected) << c.bytes.toHex().constData();
    }
}

// A read returns the file as it stands, however it was changed since the last read: rewritten in
// place with the same length, replaced by another file, removed, or written through these
// functions.
TEST_F(ProfileFile, EveryReadSeesTheLatestChange)
{
    // A file last changed long ago is not read again while its stamp stays; one written back
    // with its old modification time still shows the change through its status-change time.
    const auto backdate = [this] {
        // Opening the file lets setFileTime move its modification time into the past while the
        // contents stay.
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC),
                                     QFileDevice::FileModificationTime));
    };
    // Each case starts from "k=1", optionally backdated, and reads it twice, so the second read
    // may come from whatever an earlier read kept. Then it changes the file and expects the new
    // value, or "?" when the file is gone.
    struct Case {
        const char* label;
        bool oldFile;
        std::function<void()> change;
        const char* expected;
    } cases[] = {
        {"rewritten in place, same length", false, [this] { Write("[S]\nk=2\n"); }, "2"},
        {"old file rewritten in place with its old time", true,
         [&] {
             // The new contents have the same length as "k=1", and backdating restores the old
             // time, so neither size nor modification time shows the change.
             Write("[S]\nk=5\n");
             backdate();
         },
         "5"},
        {"replaced through a rename", true,
         [this] {
             // The new file is written beside the old one and renamed into its place, so the path
             // names a different file.
             Write("[S]\nk=3\n", QStringLiteral("Other.ini"));
             QFile::remove(Path());
             ASSERT_TRUE(QFile::rename(Path(QStringLiteral("Other.ini")), Path()));
         },
         "3"},
        {"removed", true, [this] { QFile::remove(Path()); }, "?"},
        {"written here", true,
         [this] { WritePrivateProfileString("S", QStringLiteral("k"), QStringLiteral("4"), Path()); }, "4"},
    };
    for (const Case& c : cases) {
        Write("[S]\nk=1\n");
        if (c.oldFile)
            backdate();
        ASSERT_EQ(Get("S", "k"), "1") << c.label;
        ASSERT_EQ(Get("S", "k"), "1") << c.label;
        c.change();
        EXPECT_EQ(Get("S", "k"), QString::fromLatin1(c.expected)) << c.label;
    }
}

// A write to a missing file creates it. A new key goes at the end of its section, and a new
// section follows a blank line at the end of the file. Non-ASCII values are stored as UTF-8.
TEST_F(ProfileFile, WritingCreatesFileSectionAndKey)
{
    ASSERT_TRUE(WritePrivateProfileString("General", "Language", "deu", Path()));
    EXPECT_EQ(Read(), "[General]\nLanguage=deu\n");
    ASSERT_TRUE(WritePrivateProfileString("General", "FirstStart", "0", Path()));
    ASSERT_TRUE(WritePrivateProfileString("Coordinates", "Umlaut", QString::fromUtf8("Zürich"), Path()));
    EXPECT_EQ(Read(), "[General]\nLanguage=deu\nFirstStart=0\n\n[Coordinates]\nUmlaut=Z\xC3\xBCrich\n");
    EXPECT_EQ(Get("coordinates", "umlaut"), QString::fromUtf8("Zürich"));
}

TEST_F(ProfileFile, WritingKeepsTheRestOfTheFile)
{
    const QByteArray before = "; Settings\n"
                              "[General]\n"
                              "  Language = eng\n"
                              "; about the next key\n"
                              "SplitterLeft=2600\n"
                              "\n"
                              "; the coordinates\n"
                              "[Coordinates]\n"
                              "UTMUnit=0\n";
    Write(before);
    // Section and key match in any letter case. The line is rewritten as "Language=deu" without
    // its blanks and in the key's stored spelling, while comments and blank lines stay.
    ASSERT_TRUE(WritePrivateProfileString("GENERAL", "language", "deu", Path()));
    // NewKey goes after the last key of General, before the blank line and the comment that lead
    // into Coordinates.
    ASSERT_TRUE(WritePrivateProfileString("General", "NewKey", "1", Path()));
    ASSERT_TRUE(WritePrivateProfileString("Coordinates", "DistanceUnit", "1", Path()));
    EXPECT_EQ(Read(), "; Settings\n"
                      "[General]\n"
                      "Language=deu\n" // the key keeps its spelling
                      "; about the next key\n"
                      "SplitterLeft=2600\n"
                      "NewKey=1\n"
                      "\n"
                      "; the coordinates\n"
                      "[Coordinates]\n"
                      "UTMUnit=0\n"
                      "DistanceUnit=1\n");
}

TEST_F(ProfileFile, DeletingKeysAndSections)
{
    // [A] holds k and K, and a second copy [a] holds its own k.
    Write("[A]\nk=1\nK=2\nother=3\n\n; about B\n[B]\nx=1\n\n[a]\nk=4\n");
    // A value of nullopt deletes the key. "K" matches both k and K in the first copy of A, and [a]
    // is left as it was.
    ASSERT_TRUE(WritePrivateProfileString("a", "K", std::nullopt, Path()));
    EXPECT_EQ(Read(), "[A]\nother=3\n\n; about B\n[B]\nx=1\n\n[a]\nk=4\n");
    EXPECT_EQ(Get("A", "k"), "?"); // no shadowed copy comes forward
    // A key of nullopt deletes the section: both [A] and [a] go with their lines, while the
    // comment before [B] stays.
    ASSERT_TRUE(WritePrivateProfileString("A", std::nullopt, std::nullopt, Path()));
    EXPECT_EQ(Read(), "; about B\n[B]\nx=1\n\n");
    // Deleting a section or key that is not there succeeds and leaves every byte.
    ASSERT_TRUE(WritePrivateProfileString("Missing", std::nullopt, std::nullopt, Path()));
    ASSERT_TRUE(WritePrivateProfileString("B", "missing", std::nullopt, Path()));
    EXPECT_EQ(Read(), "; about B\n[B]\nx=1\n\n");

    // Deleting from a file that does not exist does not create it.
    ASSERT_TRUE(WritePrivateProfileString("A", "k", std::nullopt, Path("None.ini")));
    EXPECT_FALSE(QFile::exists(Path("None.ini")));
}

TEST_F(ProfileFile, RewritesOldFilesAsUtf8InTheirLineEnds)
{
    // The file has CRLF line ends and a Windows-1252 byte. After a write, the whole file is UTF-8
    // and keeps CRLF, also on the new line.
    Write("[General]\r\nCity=Z\xFCrich\r\n");
    ASSERT_TRUE(WritePrivateProfileString("General", "Language", "eng", Path()));
    EXPECT_EQ(Read(), "[General]\r\nCity=Z\xC3\xBCrich\r\nLanguage=eng\r\n");
}

// A write that leaves every byte as it was does not touch the file; one that changes only the
// spelling around a value (blanks, an old encoding) still rewrites it.
TEST_F(ProfileFile, WritesOnlyWhatChangesTheFile)
{
    // A fixed time in the past. If the modification time still equals it after the write, the file
    // was not rewritten.
    const QDateTime old(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
    // Writing the same value, with any key case and either line end, leaves the file untouched,
    // and so does deleting a missing key. A new value, blanks around "=", or a 1252 byte elsewhere
    // in the file make a rewrite.
    struct Case {
        QByteArray before;
        QString key;
        std::optional<QString> value;
        QByteArray after;
        bool rewritten;
    } cases[] = {
        {"[Coordinates]\nDefaultGeoDate=WGS84\n", "DefaultGeoDate", "WGS84", "[Coordinates]\nDefaultGeoDate=WGS84\n", false},
        {"[Coordinates]\r\nDefaultGeoDate=WGS84\r\n", "defaultgeodate", "WGS84", "[Coordinates]\r\nDefaultGeoDate=WGS84\r\n", false},
        {"[Coordinates]\nDefaultGeoDate=WGS84\n", "DefaultGeoDate", "CH1903", "[Coordinates]\nDefaultGeoDate=CH1903\n", true},
        {"[Coordinates]\nDefaultGeoDate = WGS84\n", "DefaultGeoDate", "WGS84", "[Coordinates]\nDefaultGeoDate=WGS84\n", true},
        {"[Coordinates]\nCity=Z\xFCrich\nDefaultGeoDate=WGS84\n", "DefaultGeoDate", "WGS84",
         "[Coordinates]\nCity=Z\xC3\xBCrich\nDefaultGeoDate=WGS84\n", true},
        {"[Coordinates]\nDefaultGeoDate=WGS84\n", "MapZone", std::nullopt, "[Coordinates]\nDefaultGeoDate=WGS84\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " <- " + c.key.toStdString());
        Write(c.before);
        {
            // The inner scope closes the file again before the write under test.
            QFile file(Path());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(WritePrivateProfileString("Coordinates", c.key, c.value, Path()));
        EXPECT_EQ(Read(), c.after);
        EXPECT_EQ(QFileInfo(Path()).lastModified().toUTC() != old, c.rewritten);
    }
}

TEST_F(ProfileFile, RefusesWhatWouldChangeOtherLines)
{
    // Each case puts a line break (\n or \r) into value, section or key, or gives a key that holds
    // "=" or starts with "[" or ";". Written out, each would read back as another line, header or
    // comment, so each raises errInvalidProcedureCall.
    Write("[General]\nLanguage=eng\n");
    struct Case {
        QString section;
        QString key;
        QString value;
    } cases[] = {
        {"General", "Language", "eng\n[Other]\nKey=injected"},
        {"General", "Language", "eng\rx"},
        {"Gen\neral", "Language", "eng"},
        {"General", "Lang=uage", "eng"},
        {"General", "[Other]", "eng"},
        {"General", ";Language", "eng"},
        {"General", "Lang\nuage", "eng"},
    };
    for (const Case& c : cases)
        EXPECT_VB_ERROR(WritePrivateProfileString(c.section, c.key, c.value, Path()), Automation::errInvalidProcedureCall);
    // None of the refused writes changed a byte.
    EXPECT_EQ(Read(), "[General]\nLanguage=eng\n");
}

TEST_F(ProfileFile, ReportsAFailedWrite)
{
    // "NotAFolder" is a regular file, so the path under it has no folder, and "Missing" does not
    // exist at all. Both writes return false rather than raising, and the file at NotAFolder keeps
    // its contents.
    Write("[General]\nLanguage=eng\n", "NotAFolder");
    EXPECT_FALSE(WritePrivateProfileString("General", "Language", "deu", Path("NotAFolder") + "/Test.ini"));
    EXPECT_FALSE(WritePrivateProfileString("General", "Language", "deu", Path("Missing") + "/Test.ini"));
    EXPECT_EQ(Read("NotAFolder"), "[General]\nLanguage=eng\n");
}

} // namespace
