// The tools module: paths, the file test on a real folder, number and time texts under two
// regional settings, the drag-and-drop buffers, and starting real programs.
#include "modTools.h"

#include "Automation/DateTime.h"
#include "Automation/Error.h"
#include "Automation/RegionalSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>

using namespace Automation;
using namespace modTools;

namespace {

// Runs f and returns the number of the Error it throws, or 0 when it returns normally; exceptions
// of other types pass through to gtest.
template <typename F>
int32_t ErrorNumberOf(F&& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.Number();
    }
    return 0;
}

Date At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Date{DateSerial(year, month, day).value + TimeSerial(hour, minute, second).value};
}

// ---- Paths ---------------------------------------------------------------------------------------

TEST(Paths, CombinePath)
{
    struct Case { const char* folder; const char* file; const char* expected; };
    // A slash is added only when the folder does not end with one, and nothing is stripped from
    // the file, so "/data" and "/x.mdb" give a double slash; an empty folder yields "/x.mdb", and
    // an empty file leaves the trailing slash.
    for (const Case& c : {Case{"/data/", "x.mdb", "/data/x.mdb"}, Case{"/data", "x.mdb", "/data/x.mdb"},
                          Case{"", "x.mdb", "/x.mdb"}, Case{"/data", "/x.mdb", "/data//x.mdb"},
                          Case{"data", "", "data/"}}) {
        EXPECT_EQ(CombinePath(QString::fromUtf8(c.folder), QString::fromUtf8(c.file)), QString::fromUtf8(c.expected))
            << c.folder << " + " << c.file;
    }
}

TEST(Paths, PartsOfAPath)
{
    struct Case { const char* path; const char* directory; const char* extension; const char* fileName; };
    // With no slash the directory part is the whole path, and the extension is everything after
    // the last point anywhere in the path, so "/my.dir/file" gives "dir/file"; a trailing slash
    // leaves an empty file name.
    for (const Case& c : {
             Case{"file.txt", "file.txt", "txt", "file.txt"},
             Case{"/a/b.txt", "/a", "txt", "b.txt"},
             Case{"/x.mdb", "", "mdb", "x.mdb"},
             Case{"archive", "archive", "", "archive"},
             Case{"a.b.c", "a.b.c", "c", "a.b.c"},
             Case{"/my.dir/file", "/my.dir", "dir/file", "file"},
             Case{"/data/", "/data", "", ""},
             Case{"", "", "", ""},
         }) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(GetDirectoryPart(path), QString::fromUtf8(c.directory)) << c.path;
        EXPECT_EQ(GetFileExtension(path), QString::fromUtf8(c.extension)) << c.path;
        // GetFileNamePart cuts the variable it is given, so it works on a copy and the case's path
        // stays intact for the messages.
        QString variable = path;
        EXPECT_EQ(GetFileNamePart(variable), QString::fromUtf8(c.fileName)) << c.path;
        EXPECT_EQ(variable, QString::fromUtf8(c.fileName)) << "the caller's variable is cut too: " << c.path;
    }
}

// ---- FileExists ----------------------------------------------------------------------------------

class FileExistsTest : public testing::Test {
protected:
    // Builds an ordinary file, a hidden one, one with brackets in its name, a read-only one and a
    // folder named like a file; each QFile closes as it leaves the loop body, and a failing ASSERT
    // here stops the test before it runs.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (const char* name : {"Comp.mdb", ".hidden.mdb", "[x].mdb", "readonly.ini"}) {
            QFile file(folder.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QFile::setPermissions(folder.filePath(QStringLiteral("readonly.ini")), QFileDevice::ReadOwner);
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub.mdb")));
    }

    // Joins folder and name by hand rather than through CombinePath, so these tests do not depend
    // on it.
    QString In(const char* name) const { return folder.path() + QLatin1Char('/') + QString::fromUtf8(name); }

    // QTemporaryDir deletes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(FileExistsTest, FindsOrdinaryFilesOnly)
{
    struct Case { const char* name; bool found; };
    // * and ? match only within the last part of the path, names compare case-sensitively, and
    // hidden files and folders never count, not even through a matching wildcard.
    for (const Case& c : {
             Case{"Comp.mdb", true},
             Case{"comp.mdb", false}, // names are case-sensitive
             Case{"readonly.ini", true},
             Case{"*.mdb", true},
             Case{"C?mp.mdb", true},
             Case{"C?p.mdb", false},
             Case{"*.MDB", false},
             Case{"Comp*", true},
             Case{"[x].mdb", true},
             Case{"[x]*", true},
             Case{"[C]omp.mdb", false}, // brackets are no wildcard
             Case{".hidden.mdb", false},
             Case{"*hidden*", false},
             Case{"sub.mdb", false}, // a folder
             Case{"sub*", false},
             Case{"missing.mdb", false},
             Case{"", false},
             Case{"sub.mdb/", false},
             Case{"nofolder/Comp.mdb", false},
             Case{"*/Comp.mdb", false}, // wildcards only in the last part
         }) {
        EXPECT_EQ(FileExists(In(c.name)), c.found) << c.name;
    }
    EXPECT_FALSE(FileExists(folder.path()));
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(FileExistsTest, RelativeNamesLookInTheWorkingFolder)
{
    // The working folder is shared by the whole process, so it is saved and set back at the end; a
    // failing EXPECT in between does not skip the restore.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_TRUE(FileExists(QStringLiteral("Comp.mdb")));
    EXPECT_TRUE(FileExists(QStringLiteral("*.ini")));
    EXPECT_FALSE(FileExists(QStringLiteral("*.txt")));
    QDir::setCurrent(previous);
}

// ---- Formatting record values --------------------------------------------------------------------

TEST(FormatOrEmpty, EmptyForNullAndForTheZeroTime)
{
    // en-GB makes the patternless date read 15/03/2005, unlike either pattern used below.
    ScopedRegionalSettings regional(RegionalSettings::Named(QStringLiteral("en-GB")));
    // FormatValueOrEmpty blanks only Null, while FormatDateOrEmpty also blanks a Date of exactly 0
    // whatever the pattern; one second past it, or a plain number 0, formats normally.
    struct Case { Variant value; const char* pattern; const char* valueText; const char* dateText; };
    for (const Case& c : {
             Case{Variant::Null(), "", "", ""},
             Case{Variant::Null(), "0.0", "", ""},
             Case{Variant(Date{0.0}), "hh:mm:ss", "00:00:00", ""},
             Case{Variant(Date{0.0}), "", "00:00:00", ""},
             Case{Variant(At(2005, 3, 15)), "", "15/03/2005", "15/03/2005"},
             Case{Variant(At(2005, 3, 15)), "dd.mm.yyyy", "15.03.2005", "15.03.2005"},
             Case{Variant(At(1899, 12, 30, 0, 0, 1)), "hh:mm:ss", "00:00:01", "00:00:01"},
             Case{Variant(0.0), "", "0", "0"}, // only a date value is the zero time
             Case{Variant(12.25), "0.0", "12.3", "12.3"},
             Case{Variant(QStringLiteral("text")), "", "text", "text"},
         }) {
        const QString pattern = QString::fromUtf8(c.pattern);
        EXPECT_EQ(FormatValueOrEmpty(c.value, pattern), QString::fromUtf8(c.valueText)) << c.pattern;
        EXPECT_EQ(FormatDateOrEmpty(c.value, pattern), QString::fromUtf8(c.dateText)) << c.pattern;
    }
}

// ---- Byte buffers --------------------------------------------------------------------------------

TEST(ByteBuffers, DragBufferKeepsTheFirst32768Characters)
{
    QString text;
    // Cycles through a to z so that the cut point can be checked by content.
    for (int i = 0; i < 40000; ++i)
        text += QChar(QLatin1Char(static_cast<char>('a' + i % 26)));
    // 32768 characters and a closing zero fill these 32769 bytes; the x fill shows which bytes
    // were written.
    QByteArray buffer(32769, 'x');
    StringToByteArray(buffer, text);
    EXPECT_EQ(buffer.size(), 32769);
    EXPECT_EQ(buffer[32768], '\0');
    EXPECT_EQ(buffer.indexOf('\0'), 32768);
    EXPECT_EQ(ByteArrayToString(buffer), text.left(32768));
}

TEST(ByteBuffers, ShortTextEndsWithAZeroAndLeavesTheRest)
{
    QByteArray buffer(8, 'x');
    // The text is written with its closing zero, the bytes after it keep their x, and reading
    // stops at the first zero.
    StringToByteArray(buffer, QStringLiteral("abc"));
    EXPECT_EQ(buffer, QByteArray("abc\0xxxx", 8));
    EXPECT_EQ(ByteArrayToString(buffer), QStringLiteral("abc"));

    // A one-byte buffer holds only the closing zero, so the text is cut to the buffer size less
    // one.
    QByteArray one(1, 'x');
    StringToByteArray(one, QStringLiteral("abc"));
    EXPECT_EQ(one, QByteArray(1, '\0'));
}

TEST(ByteBuffers, SingleByteCodePage)
{
    struct Case { char16_t character; int code; };
    // Each row pairs a character with the byte it must become, and that byte must read back to the
    // same character.
    for (const Case& c : {Case{u'A', 0x41}, Case{u'\u20AC', 0x80}, Case{u'\u201C', 0x93}, Case{u'\u0178', 0x9F},
                          Case{u'\u0081', 0x81}, Case{u'\u00A0', 0xA0}, Case{u'\u00E4', 0xE4},
                          Case{u'\u00FF', 0xFF}}) {
        QByteArray buffer(2, 'x');
        StringToByteArray(buffer, QString(QChar(c.character)));
        EXPECT_EQ(static_cast<uint8_t>(buffer[0]), c.code) << int(c.character);
        EXPECT_EQ(ByteArrayToString(buffer), QString(QChar(c.character))) << int(c.character);
    }
    // Every byte but zero reads back to the byte it came from.
    QByteArray all;
    // Bytes 1 to 255 then a closing zero: reading them and writing the text back must give the
    // same bytes, so the mapping is one to one on them; zero stays out of the middle because it
    // ends the text.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    all += '\0';
    QByteArray again(all.size(), 'x');
    StringToByteArray(again, ByteArrayToString(all));
    EXPECT_EQ(again, all);
}

TEST(ByteBuffers, Failures)
{
    // Characters without a byte in the code page raise errInvalidProcedureCall, U+0080 among them
    // though U+0081 passes, and so does a lone high surrogate.
    for (char16_t c : {char16_t(0x03A9), char16_t(0x0080), char16_t(0x4E2D), char16_t(0xD83D)}) {
        QByteArray buffer(4, 'x');
        EXPECT_EQ(ErrorNumberOf([&] { StringToByteArray(buffer, QStringLiteral("a") + QChar(c)); }),
                  errInvalidProcedureCall)
            << int(c);
    }
    // An empty buffer has no room even for the closing zero, and a buffer with no zero in it
    // cannot be read; both raise errSubscriptOutOfRange, while a lone zero reads as an empty
    // string.
    QByteArray empty;
    EXPECT_EQ(ErrorNumberOf([&] { StringToByteArray(empty, QStringLiteral("a")); }), errSubscriptOutOfRange);
    EXPECT_EQ(ErrorNumberOf([] { ByteArrayToString(QByteArray("abc")); }), errSubscriptOutOfRange);
    EXPECT_EQ(ByteArrayToString(QByteArray(1, '\0')), QString());
}

// ---- Numbers and times as text -------------------------------------------------------------------

TEST(ParseDecimal, ReadsCommaAsPoint)
{
    struct Case { const char* text; double expected; };
    // A comma is read as a point under both settings, and reading stops at the first character it
    // cannot use: in "1,234.5" the comma becomes the point and the second point ends it, giving
    // 1.234. Blanks between digits are skipped, &H and &O start hexadecimal and octal, D acts as
    // E, and text with no number gives 0.
    for (const Case& c : {Case{"12,5", 12.5}, Case{"12.5", 12.5}, Case{"1,234.5", 1.234}, Case{"abc", 0.0},
                          Case{" 3 4", 34.0}, Case{"", 0.0}, Case{"-1,5E2", -150.0}, Case{"2,5 km", 2.5},
                          Case{"\t7\n,25", 7.25}, Case{"&H1F", 31.0}, Case{"&O17", 15.0}, Case{"1D3", 1000.0}}) {
        for (const char* regional : {"en-US", "de-DE"}) {
            ScopedRegionalSettings settings(RegionalSettings::Named(QString::fromUtf8(regional)));
            EXPECT_DOUBLE_EQ(ParseDecimal(QString::fromUtf8(c.text)), c.expected) << c.text << " " << regional;
        }
    }
    const QString text = QStringLiteral("1,5");
    ParseDecimal(text);
    EXPECT_EQ(text, QStringLiteral("1,5"));
    EXPECT_EQ(ErrorNumberOf([] { ParseDecimal(QStringLiteral("1E400")); }), errOverflow);
}

TEST(IsDecimalText, AcceptsPointAndCommaUnderEitherSettings)
{
    // The whole text must be a number; surrounding spaces and either separator are accepted under
    // either setting, while trailing letters, a colon and the empty text are refused.
    struct Case { const char* text; bool expected; };
    for (const char* regional : {"en-US", "de-DE"}) {
        ScopedRegionalSettings settings(RegionalSettings::Named(QString::fromUtf8(regional)));
        for (const Case& c : {Case{"1,5", true}, Case{"1.5", true}, Case{"-2", true}, Case{" 2.5 ", true},
                              Case{"1e3", true}, Case{"", false}, Case{"abc", false}, Case{"1.5x", false},
                              Case{"12:30", false}}) {
            EXPECT_EQ(IsDecimalText(QString::fromUtf8(c.text)), c.expected) << c.text << " " << regional;
        }
    }
}

TEST(ParseTimeText, PointsAreTimeSeparators)
{
    struct Case { const char* text; Date expected; };
    for (const char* regional : {"en-US", "de-DE"}) {
        ScopedRegionalSettings settings(RegionalSettings::Named(QString::fromUtf8(regional)));
        // A point separates hours, minutes and seconds just like a colon, and the empty text gives
        // the zero time; EXPECT_NEAR allows for time fractions with no exact binary value.
        for (const Case& c : {Case{"", Date{0.0}}, Case{"14.05", TimeSerial(14, 5, 0)},
                              Case{"12.30", TimeSerial(12, 30, 0)}, Case{"14:05:30", TimeSerial(14, 5, 30)},
                              Case{"9.05.07", TimeSerial(9, 5, 7)}}) {
            const Date parsed = ParseTimeText(QString::fromUtf8(c.text));
            EXPECT_NEAR(parsed.value, c.expected.value, 1e-9) << c.text << " " << regional;
        }
        EXPECT_EQ(ErrorNumberOf([] { ParseTimeText(QStringLiteral("noon")); }), errTypeMismatch);
    }
}

TEST(TimeToHours, TimeOfDayOnly)
{
    // Only the time of day counts: 13:30:36 is 13 + 30/60 + 36/3600 = 13.51 hours with or without
    // a date, and Date{1.75} gives 0.75 × 24 = 18.
    EXPECT_DOUBLE_EQ(TimeToHours(Variant(TimeSerial(13, 30, 36))), 13.51);
    EXPECT_DOUBLE_EQ(TimeToHours(Variant(At(2005, 3, 15, 13, 30, 36))), 13.51);
    EXPECT_DOUBLE_EQ(TimeToHours(Variant(Date{0.0})), 0.0);
    EXPECT_DOUBLE_EQ(TimeToHours(Variant(Date{1.75})), 18.0);
    EXPECT_EQ(ErrorNumberOf([] { TimeToHours(Variant::Null()); }), errInvalidUseOfNull);
}

TEST(ReplaceDoubleQuotes, EveryQuoteBecomesAnApostrophe)
{
    EXPECT_EQ(ReplaceDoubleQuotes(QStringLiteral("say \"hi\" to \"\"")), QStringLiteral("say 'hi' to ''"));
    EXPECT_EQ(ReplaceDoubleQuotes(QString()), QString());
}

// ---- RunAndWait ----------------------------------------------------------------------------------

QString Program(const char* name)
{
    // EXPECT is used instead of ASSERT because ASSERT cannot be used in a function that returns a
    // value, so a program not found on the PATH is reported and yields an empty path.
    const QString path = QStandardPaths::findExecutable(QString::fromUtf8(name));
    EXPECT_FALSE(path.isEmpty()) << name;
    return path;
}

TEST(RunAndWait, StatusAndTimeOut)
{
    QTemporaryDir folder;
    const QString notExecutable = folder.filePath(QStringLiteral("plain.txt"));
    QFile(notExecutable).open(QIODevice::WriteOnly);

    // In these rows a program started with timeout 0 leaves -1 in the variable, one that never
    // starts leaves 0, and any other timeout comes back unchanged.
    struct Case {
        QString program;
        QStringList arguments;
        int timeout;
        int status;
        int timeoutAfter;
    };
    for (const Case& c : {
             Case{Program("true"), {}, 0, RunEnded, -1},
             Case{Program("false"), {}, 5000, RunEnded, 5000}, // the exit code is not the status
             Case{Program("sleep"), {QStringLiteral("0.2")}, 0, RunEnded, -1},
             Case{Program("cat"), {}, 10000, RunEnded, 10000}, // its input ends at once
             Case{folder.filePath(QStringLiteral("missing-program")), {}, 0, RunNotStarted, 0},
             Case{notExecutable, {}, 1000, RunNotStarted, 1000},
         }) {
        // RunAndWait may rewrite the variable it is given, so each case works on its own copy.
        int timeout = c.timeout;
        EXPECT_EQ(RunAndWait(c.program, c.arguments, timeout), c.status) << c.program.toStdString();
        EXPECT_EQ(timeout, c.timeoutAfter) << c.program.toStdString();
    }
}

TEST(RunAndWait, ArgumentsReachTheProgramUnread)
{
    QTemporaryDir folder;
    // A name with spaces, a semicolon, quotes and $(...) must reach touch as one argument: exactly
    // this file appears, and no second file from reading the name as commands.
    const QString name = folder.filePath(QStringLiteral("a b; touch injected \"$(x)\""));
    int timeout = 10000;
    EXPECT_EQ(RunAndWait(Program("touch"), {name}, timeout), RunEnded);
    EXPECT_TRUE(QFile::exists(name));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

bool Gone(qint64 pid)
{
    // No /proc entry means the process is gone; otherwise the state letter after the parenthesised
    // command name marks a zombie with "Z", and the last ')' is searched since the name may
    // contain one.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

TEST(RunAndWait, TimeOutLeavesTheProgramRunning)
{
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("program.pid"));
    int timeout = 300;
    // sh writes its own pid to the file passed as $0, then exec turns it into sleep under the same
    // pid, so the pid read below is the sleeping program, and 300 ms runs out long before 60 s.
    EXPECT_EQ(RunAndWait(Program("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; exec sleep 60"), pidFile},
                         timeout),
              RunTimedOut);
    EXPECT_EQ(timeout, 300);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 pid = file.readAll().trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    // The director may still be working in the program: it outlives the wait.
    QThread::msleep(200);
    // After this check the program is killed so that it does not outlive the test by a minute.
    EXPECT_FALSE(Gone(pid));
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

} // namespace
