// The language texts on language files the tests write: the choice of file with its English
// fallback, "?" for what is missing, the tab sequence, and the placeholders of messages.
#include <CLanguage.h>

#include "QStringPrinter.h"
#include "VBAssert.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

class LanguageFiles : public ::testing::Test {
protected:
    LanguageFiles()
    {
        Write("VXLang.eng", "[Main]\nLanguage=English\n"
                            "[Messages]\n"
                            "MessageTwo=First %s, second %s.\n"
                            "MessageNone=Nothing to fill\n"
                            "[frmPilot]\n"
                            "lblName=Name\\tand\\tfirst name\n"
                            "txtName.Name=Pilot\\tname\n"
                            "lblEmpty=\n");
        Write("VXLang.deu", "[Main]\nLanguage=Deutsch\n");
        base = m_dir.filePath("VXLang");
    }
    void Write(const QString& name, const QByteArray& text) const
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString Name(const CLanguage& language) const { return language.LoadString("Main", "Language"); }

    QTemporaryDir m_dir;
    QString base;
    CLanguage language;
};

TEST_F(LanguageFiles, PicksTheFileOfTheCodeOrTheEnglishOne)
{
    language.Init("Vexal ", "deu", base);
    EXPECT_EQ(Name(language), "Deutsch");
    language.Init("Vexal ", "fra", base);
    EXPECT_EQ(Name(language), "English");
    EXPECT_EQ(language.Language(), "fra"); // the code asked for, not the file's

    QString withExtension = m_dir.filePath("VXLang.eng");
    language.Init("Vexal ", "deu", withExtension);
    EXPECT_EQ(withExtension, base); // the caller's variable loses the extension
    EXPECT_EQ(Name(language), "Deutsch");

    QString nowhere = m_dir.filePath("NoSuchBase");
    language.Init("Vexal ", "eng", nowhere);
    EXPECT_EQ(Name(language), "?");
    EXPECT_EQ(CLanguage().LoadString("Main", "Language"), "?"); // before Init
}

TEST_F(LanguageFiles, SwitchesLanguageInPlace)
{
    language.Init("Vexal ", "eng", base);
    language.setLanguage("deu");
    EXPECT_EQ(Name(language), "Deutsch");
    language.setLanguage("xyz");
    EXPECT_EQ(Name(language), "English");
    EXPECT_EQ(language.Language(), "xyz");
    language.setLanguage("deu"); // from the English file back to the base's other language
    EXPECT_EQ(Name(language), "Deutsch");
}

TEST_F(LanguageFiles, ReadsTextsAndControlNames)
{
    language.Init("Vexal ", "eng", base);
    EXPECT_EQ(language.LoadString("frmPilot", "lblName"), "Name\tand\tfirst name");
    EXPECT_EQ(language.LoadString("FRMPILOT", "LBLNAME"), "Name\tand\tfirst name");
    EXPECT_EQ(language.LoadString("frmPilot", "lblEmpty"), "");
    EXPECT_EQ(language.LoadString("frmPilot", "lblMissing"), "?");
    EXPECT_EQ(language.LoadString("frmMissing", "lblName"), "?");
    EXPECT_EQ(language.LoadControlName("frmPilot", "txtName"), "Pilot\\tname");
    EXPECT_EQ(language.LoadControlName("frmPilot", "txtMissing"), "?");
}

TEST_F(LanguageFiles, BuildsMessagesFromTheirPlaceholders)
{
    language.Init("Vexal ", "eng", base);
    using Automation::Variant;
    struct Case {
        const char* id;
        std::optional<Variant> p1, p2, p3;
        QString expected;
    } cases[] = {
        {"MessageTwo", "a", "b", std::nullopt, "First a, second b."},
        {"MessageTwo", "a", std::nullopt, std::nullopt, "First a, second %s."},
        {"MessageTwo", std::nullopt, "b", std::nullopt, "First b, second %s."}, // only given ones count
        {"MessageTwo", "x%sy", "b", "c", "First xby, second c."},               // every search starts anew
        {"MessageTwo", Variant::Null(), int32_t(7), std::nullopt, "First , second 7."},
        {"MessageNone", "a", "b", "c", "Nothing to fill"},
        {"MessageMissing", "a", std::nullopt, std::nullopt, "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(language.BuildMessage(c.id, c.p1, c.p2, c.p3), c.expected) << c.id;
}

TEST(ShippedLanguageFile, NamesItsLanguage)
{
    CLanguage language;
    QString base = QStringLiteral(VX_APP_DIR "/VXLang");
    language.Init("Vexal ", "eng", base);
    EXPECT_EQ(language.LoadString("Main", "Language"), "English");
}

// Every shipped language file, the program's and the formula plug-ins', line by line: the
// section a line stands in (lower case, empty for a section line itself), and its key and value
// (key empty for a section line).
struct ShippedLine {
    QString file;
    int number = 0;
    QString line;
    QString section;
    QString key;
    QString value;
};

std::vector<ShippedLine> ShippedLines()
{
    std::vector<ShippedLine> lines;
    const QStringList files = QDir(QStringLiteral(VX_APP_DIR)).entryList({"VXLang*.*"}, QDir::Files);
    EXPECT_GE(files.size(), 6) << "the program's file and the five formulas'";
    for (const QString& name : files) {
        QFile file(QStringLiteral(VX_APP_DIR "/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name.toStdString();
        QString section;
        int number = 0;
        while (!file.atEnd()) {
            ShippedLine line{name, ++number, QString::fromUtf8(file.readLine()).trimmed(), {}, {}, {}};
            if (line.line.startsWith('[') && line.line.endsWith(']')) {
                section = line.line.mid(1, line.line.size() - 2).toLower();
                line.section = section;
                lines.push_back(line);
            } else if (const qsizetype eq = line.line.indexOf('='); eq > 0 && !line.line.startsWith(';')) {
                line.section = section;
                line.key = line.line.left(eq).trimmed().toLower();
                line.value = line.line.mid(eq + 1).trimmed();
                lines.push_back(line);
            }
        }
    }
    return lines;
}

// The profile reader takes the first section of a name and the first key of a section, so a
// section or key written twice into a shipped file hides its second copy without a word: the
// texts of a window added later would read as "?" or as another window's.
TEST(ShippedLanguageFile, HoldsEachSectionAndKeyOnce)
{
    QSet<QString> seen; // file, section and key
    for (const ShippedLine& line : ShippedLines()) {
        const QString id = line.file + QLatin1Char('|') + line.section + QLatin1Char('|') + line.key;
        EXPECT_FALSE(seen.contains(id)) << line.file.toStdString() << ":" << line.number << " " << line.line.toStdString();
        seen.insert(id);
    }
}

// The reader of a text takes at most 255 characters of it: a longer value is shown cut, and a
// question loses its question.
TEST(ShippedLanguageFile, HoldsEveryValueWithin255Characters)
{
    for (const ShippedLine& line : ShippedLines())
        EXPECT_LE(line.value.size(), 255) << line.file.toStdString() << ":" << line.number << " ["
                                          << line.section.toStdString() << "] " << line.key.toStdString();
}

} // namespace
