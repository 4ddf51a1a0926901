// The report catalogue read from small catalogue files, the mapping of the kit's codes to the
// module's errors, the parameter string's task key, and the dispatch of an entry by its content.
#include <CReportMain.h>
#include <modLLTools.h>

#include <KitTestSupport.h>

#include <Automation/Error.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using Automation::vbObjectError;

namespace {

// Each case names a catalogue text and a check; a null text makes the test write a catalogue of
// 120 generated entries, and a null check means reading must fail with vbObjectError + 513.
struct CatalogueCase {
    const char* name;
    const char* ini;
    std::function<void(const CReportCollection&)> check;  // none: the reading fails with 513
};

class Catalogue : public ::testing::TestWithParam<CatalogueCase> {
protected:
    // Init and the settings both get the same temporary folder, the folder that Write fills and
    // that the failure description is expected to name.
    void SetUp() override
    {
        main.Init(dir.path(), QStringLiteral("(c) test"));
        main.Settings()->setPath(dir.path());
    }
    // Always writes VXReport.ini in the temporary folder, replacing whatever was there.
    void Write(const QByteArray& text)
    {
        KitTest::WriteFile(dir.filePath(QStringLiteral("VXReport.ini")), text);
    }

    QTemporaryDir dir;
    CReportMain main;
};

const CatalogueCase kCatalogueCases[] = {
    {"defaults and order",
     "[Reports]\n3=B\n1=A\n[A]\nENG=\"Alpha\";a.lay\n[B]\nModule=XX\nFormulaID=12\nContent=Photo\nDB=Catalog\n"
     "Dialog=D\nParameter=P\nENG=\"Beta\";b.lay;ignored\n",
     [](const CReportCollection& c) {
         // Item(int) goes by position in [Reports] order, not by identifier: "3=B" precedes "1=A",
         // so Item(1) is B with ID 3, while Item("1") finds A by its identifier.
         ASSERT_EQ(c.Count(), 2);
         const auto b = c.Item(1);
         EXPECT_EQ(b->ID(), 3);
         EXPECT_EQ(b->Module(), "XX");
         EXPECT_EQ(b->FormulaID(), 12);
         EXPECT_EQ(b->Content(), "Photo");
         EXPECT_EQ(b->DBType(), enumReportDatabaseCatalog);
         EXPECT_EQ(b->Dialog(), "D");
         EXPECT_EQ(b->Parameter(), "P");
         EXPECT_EQ(b->Name(), "Beta");
         // Only the first two fields after the language key count: "Beta" and "b.lay"; the third
         // field is dropped.
         EXPECT_EQ(b->File(), "b.lay");
         const auto a = c.Item(QStringLiteral("1"));
         // A has none of the optional keys, so each takes its default: module "LL", formula 0,
         // content "Simple", every database kind, empty comment.
         EXPECT_EQ(a->Module(), "LL");
         EXPECT_EQ(a->FormulaID(), 0);
         EXPECT_EQ(a->Content(), "Simple");
         EXPECT_EQ(a->DBType(), enumReportDatabaseAll);
         EXPECT_EQ(a->Comment(), "");
     }},
    {"separator",
     "[Reports]\n7=-\n",
     [](const CReportCollection& c) {
         ASSERT_EQ(c.Count(), 1);
         EXPECT_EQ(c.Item(1)->ID(), 7);
         EXPECT_EQ(c.Item(1)->Name(), "-");
         // A "-" entry needs no section of its own: its content reads "0" and its module stays
         // empty.
         EXPECT_EQ(c.Item(1)->Content(), "0");
         EXPECT_EQ(c.Item(1)->Module(), "");
     }},
    {"DB respects case",
     "[Reports]\n1=A\n2=B\n[A]\nDB=competition\nENG=\"A\";a\n[B]\nDB=Competition\nENG=\"B\";b\n",
     [](const CReportCollection& c) {
         // DB values match with case respected, so "competition" is unknown and falls back to the
         // all-databases default.
         EXPECT_EQ(c.Item(1)->DBType(), enumReportDatabaseAll);
         EXPECT_EQ(c.Item(2)->DBType(), enumReportDatabaseCompetition);
     }},
    {"user language wins over ENG",
     "[Reports]\n1=A\n2=B\n[A]\nENG=\"English\";e.lay\ndeu=\"Deutsch\";d.lay\n[B]\nENG=\"Only English\";o.lay\n",
     [](const CReportCollection& c) {
         // The language saved as "deu" before reading picks the deu line over ENG; B has no deu
         // line and falls back to ENG.
         EXPECT_EQ(c.Item(1)->Name(), "Deutsch");
         EXPECT_EQ(c.Item(1)->File(), "d.lay");
         EXPECT_EQ(c.Item(2)->Name(), "Only English");
     }},
    {"name without quotes loses first and last",
     "[Reports]\n1=A\n[A]\nENG=Name;n.lay\n", [](const CReportCollection& c) { EXPECT_EQ(c.Item(1)->Name(), "am"); }},
    {"a long catalogue is read whole", nullptr,
     [](const CReportCollection& c) {
         // Guards against truncation: all 120 entries are read, and a 2000-character Parameter
         // arrives at full length.
         EXPECT_EQ(c.Count(), 120);
         EXPECT_EQ(c.Item(120)->Parameter().size(), 2000);
     }},
    {"duplicate identifier", "[Reports]\n7=-\n7=-\n", nullptr},
    {"empty Reports section", "[Reports]\n[A]\nENG=\"A\";a\n", nullptr},
    {"line without equals sign", "[Reports]\nnonsense\n", nullptr},
    {"name of one character", "[Reports]\n1=A\n[A]\nENG=X;a.lay\n", nullptr},
    {"language entry without semicolon", "[Reports]\n1=A\n[A]\nENG=\"Alpha\"\n", nullptr},
    {"identifier that is no number", "[Reports]\nabc=A\n[A]\nENG=\"A\";a\n", nullptr},
};

TEST_P(Catalogue, ReadsTheFile)
{
    const CatalogueCase& c = GetParam();
    if (c.ini) {
        Write(c.ini);
    } else {
        QByteArray text = "[Reports]\n";
        QByteArray sections;
        for (int i = 1; i <= 120; ++i) {
            text += QByteArray::number(i) + "=Report" + QByteArray::number(i) + "\n";
            sections += "[Report" + QByteArray::number(i) + "]\nParameter=" + QByteArray(2000, 'x') +
                        "\nENG=\"R\";r.lay\n";
        }
        Write(text + sections);
    }
    // Runs after Write and before ReportCollection; the expectations for user language rely on the
    // catalogue being read only when ReportCollection is called.
    main.Settings()->SaveLanguage(QStringLiteral("deu"));
    if (c.check) {
        c.check(*main.ReportCollection());
        return;
    }
    try {
        main.ReportCollection();
        FAIL() << "the reading did not fail";
    } catch (const Automation::Error& error) {
        // Every failing catalogue, whatever its fault, reports the same number and source, and a
        // description beginning with the file's full path followed by an "<Error/" tag.
        EXPECT_EQ(error.Number(), vbObjectError + 513);
        EXPECT_EQ(error.Source(), "VXReport.CReport.ReportList");
        EXPECT_TRUE(error.Description().startsWith(
            QStringLiteral("Error scanning section in file '") + dir.filePath("VXReport.ini") + "'<Error/"))
            << error.Description().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Catalogue, ::testing::ValuesIn(kCatalogueCases),
                         [](const auto& info) { return KitTest::CaseName(info.param.name); });

TEST(CatalogueFile, MissingFileFailsNamingIt)
{
    QTemporaryDir dir;
    CReportMain main;
    // No file is written here, so the catalogue is missing.
    main.Init(dir.path(), QString());
    try {
        main.ReportCollection();
        FAIL();
    } catch (const Automation::Error& error) {
        EXPECT_EQ(error.Number(), vbObjectError + 513);
        EXPECT_TRUE(error.Description().contains(dir.filePath("VXReport.ini")));
    }
}

TEST(CatalogueFile, TheShippedCatalogueHasAnEntryPerFormulaAndEveryKind)
{
    CReportMain main;
    main.Init(QStringLiteral(VX_APP_DIR), QString());
    // The settings point at a folder that does not exist; the test expects the catalogue under
    // VX_APP_DIR to be read.
    main.Settings()->setPath(QDir::tempPath() + "/no-such-folder");
    const auto catalogue = main.ReportCollection();
    QSet<int> formulas;
    QSet<QString> contents;
    QStringList taskResults;
    for (const auto& entry : *catalogue) {
        // Separator entries are skipped: they carry no content, formula or layout file.
        if (entry->Name() == "-")
            continue;
        contents.insert(entry->Content());
        if (entry->Content() == "TaskResult") {
            formulas.insert(entry->FormulaID());
            taskResults << entry->Name();
        }
        // Each remaining entry's layout file must exist under the Reports folder.
        EXPECT_TRUE(QFile::exists(QStringLiteral(VX_APP_DIR "/Reports/") + entry->File())) << entry->File().toStdString();
    }
    // Only "TaskResult" entries add to the formula set, so this is the set of formulas that have a
    // task result report.
    EXPECT_EQ(formulas, (QSet<int>{1, 2, 3, 6, 13}));
    // The menus list the task results one under the other: each name says its formula.
    EXPECT_EQ(taskResults, (QStringList{"Task result (GAP)", "Task result (PWC)", "Task result (GAP/DHV)",
                                        "Task result (SAHPA)", "Task result (OzGap)"}));
    EXPECT_EQ(contents, (QSet<QString>{"TaskResult", "CompetitionResult", "Photo", "Simple"}));
    EXPECT_TRUE(QFile::exists(QStringLiteral(VX_APP_DIR "/Reports/LogoVexal.bmp")));
}

TEST(HandleError, MapsTheKitsCodes)
{
    struct Case {
        int code;
        // A number of 0 means HandleError returns the code instead of raising.
        int number;       // 0: returned unchanged
        const char* text;  // inside the description of 514
        bool abort;
    };
    // 0 and -998 are returned unchanged; -99 raises 515 and is the only code that sets the abort
    // flag; -11 raises 516 with no tag; any other code raises 514 with "<Error/code/LL/text>",
    // where text is a known message such as the one for -22, or else the code itself, as for -5.
    const Case cases[] = {
        {0, 0, nullptr, false},
        {-998, 0, nullptr, false},
        {-99, 515, nullptr, true},
        {-11, 516, nullptr, false},
        {-22, 514, "Error in LL occured.<Error/-22/LL/Project file not found>", false},
        {-5, 514, "Error in LL occured.<Error/-5/LL/-5>", false},
    };
    // The kit's detail names the layout and what is wrong with it.
    bool aborted = false;
    try {
        // When a detail text is passed, it replaces the generic description and the tag still
        // follows; -100 has no message of its own, so the tag ends in "-100".
        modLLTools::HandleError(-100, aborted, "/r/Result.lay is not a report layout: line 12: Premature end of document.");
        ADD_FAILURE();
    } catch (const Automation::Error& error) {
        EXPECT_EQ(error.Description(),
                  "/r/Result.lay is not a report layout: line 12: Premature end of document.<Error/-100/LL/-100>");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        bool abort = false;
        if (c.number == 0) {
            EXPECT_EQ(modLLTools::HandleError(c.code, abort), c.code);
            continue;
        }
        try {
            modLLTools::HandleError(c.code, abort);
            FAIL();
        } catch (const Automation::Error& error) {
            EXPECT_EQ(error.Number(), c.number);
            EXPECT_EQ(error.Source(), "VXLLReport.modTools.HandleError");
            if (c.text)
                EXPECT_EQ(error.Description(), QString::fromLatin1(c.text));
            else
                EXPECT_FALSE(error.Description().contains("<Error/")) << "no text of its own";
        }
        // Checked for raising codes as well, so abort must be set before the error is raised.
        EXPECT_EQ(abort, c.abort);
    }
}

TEST(ParameterString, ReadsTheTaskKeyAsAWholeNumber)
{
    // TaskKey takes the TaskList value up to its semicolon; an empty PilotFilter still yields an
    // empty block, not an error.
    EXPECT_EQ(modLLTools::TaskKey("TaskList=12;PilotFilter=;"), 12);
    EXPECT_EQ(modLLTools::ParameterBlock("PilotFilter", "TaskList=12;PilotFilter=;"), "");
    EXPECT_EQ(modLLTools::ParameterBlock("PilotFilter", "TaskList=3;PilotFilter=natPk=2 AND pilSex=1;"),
              "natPk=2 AND pilSex=1");
    QString size, method;
    // A Team value splits at commas: the first field is returned, the second goes to size and the
    // third to method, "natPk,3,2" giving "natPk", "3", "2".
    EXPECT_EQ(modLLTools::ParameterBlock("Team", "TaskList=;PilotFilter=;Team=natPk,3,2", &size, &method), "natPk");
    EXPECT_EQ(size, "3");
    EXPECT_EQ(method, "2");
    // TaskKey throws unless the value is a whole number: a trailing SQL clause, letters, a missing
    // TaskList key and an empty value all raise Automation::Error.
    for (const char* bad : {"TaskList=1 OR 1=1;", "TaskList=abc;", "PilotFilter=;", "TaskList=;"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(modLLTools::TaskKey(QString::fromLatin1(bad)), Automation::Error);
    }
}

} // namespace
