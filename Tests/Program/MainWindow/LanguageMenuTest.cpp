// The language menu of the frame on language files made by the test, and the switch with the
// plug-ins made anew.
#include "MainForm.h"
#include "TestProgram.h"

#include "CLanguage.h"
#include "CSettings.h"
#include "modMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class LanguageMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_app = m_dir.path();
        // The language switch makes the report module anew too, which the program needs.
        for (const char* name : {"VXLang.eng", "VXLLReport.so", "VXReport.ini"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/") + name, m_app + "/" + name));
        TestProgram::SetUp(*m_context, m_app);
        modMain::AppSettings->SaveShowForm("ReloadAtStart", 0);
        modMain::AppSettings->SetFirstStart(false);
    }

    void WriteLanguage(const QString& code, const QString& text)
    {
        QFile file(m_app + "/VXLang." + code);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    void CopyModule(const char* module, const QString& name)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_FORMULA_MODULE_DIR "/") + module + ".so", m_app + "/" + name));
    }

    // The names of the language files the system lists that carry a "Language" key, in its order.
    QStringList ExpectedEntries(const QStringList& named)
    {
        QStringList expected;
        for (const QString& file : QDir(m_app).entryList({"VXLang.*"}, QDir::Files, QDir::Unsorted)) {
            if (named.contains(file.right(3)))
                expected << file.right(3);
        }
        return expected.mid(0, 20);
    }

    QStringList Entries(MainForm& frame)
    {
        QStringList codes;
        for (int i = 1; i <= 20; ++i) {
            QAction* entry = frame.mnuToolsLanguage(i);
            if (entry->isVisible())
                codes << entry->property("Tag").toString();
        }
        return codes;
    }

    QTemporaryDir m_dir;
    QString m_app;
    // The program's values as the test sets them; the next test finds them as they were.
    modMain::ScopedProgramContext m_context;
};

TEST_F(LanguageMenuTest, EveryLanguageFileWithANameGivesOneEntryWithoutGaps)
{
    WriteLanguage("deu", "[Main]\nLanguage=Deutsch\n");
    WriteLanguage("fra", "[Main]\n");
    MainForm frame;
    EXPECT_EQ(Entries(frame), ExpectedEntries({"eng", "deu"}));
    for (int i = 1; i <= 2; ++i) {
        QAction* entry = frame.mnuToolsLanguage(i);
        EXPECT_EQ(entry->text(), entry->property("Tag") == "eng" ? "English" : "Deutsch");
        EXPECT_EQ(entry->isChecked(), entry->property("Tag") == "eng") << "the saved language carries the mark";
    }
}

TEST_F(LanguageMenuTest, TwentyEntriesAtMost)
{
    QStringList named{"eng"};
    for (int i = 1; i <= 24; ++i) {
        const QString code = QString("x%1").arg(i, 2, 10, QLatin1Char('0'));
        WriteLanguage(code, "[Main]\nLanguage=Language " + code + "\n");
        named << code;
    }
    MainForm frame;
    EXPECT_EQ(Entries(frame).size(), 20);
    EXPECT_EQ(Entries(frame), ExpectedEntries(named));
}

TEST_F(LanguageMenuTest, TheSwitchSavesTheCodeAndMakesThePluginsAnew)
{
    WriteLanguage("deu", "[Main]\nLanguage=Deutsch\n[Messages]\nMessageLanguageChanged=Die Sprache ist neu.\n");
    CopyModule("FakeFormula7", "VXFormulaSeven.so");
    MainForm frame;
    ASSERT_EQ(modMain::Formulas.Count(), 0);
    const QStringList codes = Entries(frame);
    frame.mnuToolsLanguage(static_cast<int>(codes.indexOf("deu")) + 1)->trigger();

    EXPECT_EQ(modMain::AppSettings->GetLanguage(), "deu");
    EXPECT_EQ(modMain::AppLanguage->Language(), "deu");
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(frame.mnuToolsLanguage(i)->isChecked(), frame.mnuToolsLanguage(i)->property("Tag") == "deu");
    EXPECT_EQ(modMain::Formulas.Count(), 1) << "the plug-ins were made anew";
    EXPECT_EQ(TestProgram::Messages(), QStringList{"Die Sprache ist neu."});
}

TEST_F(LanguageMenuTest, APluginThatFailsLeavesTheOldOnesInPlace)
{
    WriteLanguage("deu", "[Main]\nLanguage=Deutsch\n");
    CopyModule("FakeFormula7", "VXFormulaSeven.so");
    modMain::LoadFormulaPlugins();
    ASSERT_EQ(modMain::Formulas.Count(), 1);
    const auto before = modMain::Formulas.Item(1);
    CopyModule("FakeNoContract", "VXFormulaBroken.so");
    MainForm frame;
    const QStringList codes = Entries(frame);
    frame.mnuToolsLanguage(static_cast<int>(codes.indexOf("deu")) + 1)->trigger();

    ASSERT_EQ(modMain::Formulas.Count(), 1);
    EXPECT_EQ(modMain::Formulas.Item(1), before) << "the plug-ins in use stay";
    ASSERT_EQ(TestProgram::Messages().size(), 1) << "the error box, no language message";
    EXPECT_FALSE(TestProgram::Messages().constFirst().contains("neu"));
}

} // namespace
