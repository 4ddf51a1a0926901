// The SAHPA maker window of the cross-reference file, through the module as the program loads it:
// made from the SAHPA dialog's button and from a scoring run's question, with the file choice
// answered by the test, every time it is asked, and left as it was when the choice is cancelled or
// the file is no database. A task scored after a making is scored by the file as it then stands:
// its scores are those of a fresh scoring of a copy of the competition.
#include "FormulaWindowsFixture.h"
#include "ScoringFixture.h"
#include "FileChoiceAnswer.h"

#include <Dao/Recordset.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace WindowsTest;
using Automation::Variant;

namespace {

QString CrossReferenceFile()
{
    return AppFolder() + QStringLiteral("/Data/avapk.csv");
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QWidget* MakerWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("mkavaPk") && w->isVisible())
            return w;
    return nullptr;
}

void CloseMaker()
{
    if (QWidget* maker = MakerWindow())
        maker->close();
    QApplication::processEvents();
}

// Answers the file choice of the maker with path, or cancels it for an empty path.
class FileChoice {
public:
    explicit FileChoice(const QString& path)
        : m_driver([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                   [this, path](QWidget* w) {
                       auto* dialog = static_cast<QFileDialog*>(w);
                       folder = dialog->directory().absolutePath();
                       filters = dialog->nameFilters();
                       if (path.isEmpty()) {
                           dialog->reject();
                       } else {
                           ChooseFile(dialog, path);
                       }
                   })
    {
    }
    bool Asked() const { return m_driver.Driven(); }
    QString folder;
    QStringList filters;

private:
    ModalDriver m_driver;
};

// A competition whose attribute values hold a comma and a quote.
struct AttributeCompetition {
    AttributeCompetition()
    {
        file.Execute(QStringLiteral("INSERT INTO tblAttribute (attPk, attName) VALUES (1, 'CATEGORY'), (2, 'LICENCE')"));
        file.Execute(QStringLiteral("INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES "
                                    "(11, 1, 'SERIAL'), (12, 2, 'ADVANCED'), (13, 2, 'with \"quote\", comma')"));
    }
    ScoringTest::CompetitionFile file;
};

// Another competition's file, whose keys 11 to 13 stand for other values: made from it, the
// cross-reference file gives the pilots of the first competition other grades.
struct OtherCompetition {
    OtherCompetition()
    {
        file.Execute(QStringLiteral("INSERT INTO tblAttribute (attPk, attName) VALUES (1, 'CATEGORY'), (2, 'LICENCE')"));
        file.Execute(QStringLiteral("INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES "
                                    "(11, 1, 'OP'), (12, 2, 'BASIC'), (13, 2, 'SPORTS')"));
    }
    ScoringTest::CompetitionFile file;
};

// What a scoring gave each result, by its key: the score and the pilot's category and grade.
using Scoring = std::map<int, std::pair<double, QString>>;

class CrossReferenceMaker : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(CrossReferenceFile());
        Box().prompts.clear();
        Box().yes = false;
        SetDistanceUnit(0);
    }
    void TearDown() override
    {
        CloseMaker();
        Box().yes = false;
    }

    // Opens the SAHPA dialog, ticks off the equal-score box, clicks cravapk once for each path with
    // the file choice answered by it (cancelled for an empty one), runs between after each click
    // but the last, and hands back what OK wrote.
    QString FromTheDialog(const QStringList& paths, const std::function<void()>& between = {})
    {
        const auto dialog = Formula(6)->CompetitionPropertiesForm();
        dialog->setFormulaParameter(QString());
        dialog->setInputEnabled(true);
        EXPECT_TRUE(WhileShown([&] { dialog->Show(); }, [&](QDialog* d) {
            Click(d, "chkPilotsEqualScore");
            for (qsizetype i = 0; i < paths.size(); ++i) {
                FileChoice choice(paths[i]);
                Click(d, "cravapk");
                asked += choice.Asked() ? 1 : 0;
                folder = choice.folder;
                filters = choice.filters;
                if (between && i + 1 < paths.size())
                    between();
            }
            // The dialog keeps its entries whatever the maker did.
            EXPECT_FALSE(Child<QCheckBox>(d, "chkPilotsEqualScore")->isChecked());
            Click(d, "cmdOK");
        }));
        return dialog->FormulaParameter();
    }
    QString FromTheDialog(const QString& path) { return FromTheDialog(QStringList{path}); }

    // A task of three landed pilots of the category 11, the first two of the grade 12, the third
    // of the grade 13.
    static int AddTask(ScoringTest::CompetitionFile& file)
    {
        const int tasPk = file.AddTask();
        file.AddResults(tasPk, {{"Ann Alpha", "LO", 40.0}, {"Ben Beta", "LO", 30.0}, {"Cid Gamma", "LO", 20.0}});
        file.Execute(QStringLiteral("UPDATE tblTask SET tasDistance = 100 WHERE tasPk = ?1"), {Variant(int32_t(tasPk))});
        file.Execute(QStringLiteral("UPDATE tblPilot SET avaPk1 = 11, avaPk2 = CASE WHEN pilPk < 3 THEN 12 ELSE 13 END"));
        return tasPk;
    }
    // Scores the task of db as the program's run does; with handValues the run hands the
    // calculator the competition's attribute values, against which the file is checked.
    static Scoring Score(Dao::Database& db, int tasPk, bool handValues)
    {
        const auto calculator = Formula(6)->TaskResultCalculator();
        const QList<Variant> task{Variant(int32_t(tasPk))};
        const auto rsTask = std::make_shared<Dao::Recordset>(
            db.OpenRecordset(QStringLiteral("SELECT * FROM tblTask WHERE tasPk = ?1"), Dao::dbOpenDynaset, task));
        const auto rsResults = std::make_shared<Dao::Recordset>(db.OpenRecordset(
            QStringLiteral("SELECT * FROM doResult WHERE tasPk = ?1 ORDER BY resPk"), Dao::dbOpenDynaset, task));
        calculator->Init(rsTask, QStringLiteral("1;1;1"), QStringLiteral("1;1"));
        if (handValues)
            calculator->setAttributeValues(std::make_shared<Dao::Recordset>(db.OpenRecordset(
                QStringLiteral("SELECT avaPk, attName, avaValue FROM doAttributeValue"), Dao::dbOpenSnapshot)));
        calculator->ComputeTask(rsTask, rsResults);
        rsResults->Close();
        rsTask->Close();
        Scoring scoring;
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT resPk, resScore FROM tblResult WHERE tasPk = ?1"),
                                             Dao::dbOpenSnapshot, task);
        for (; !rs.EOF_(); rs.MoveNext()) {
            const int key = Automation::CLng(rs.Fields(0).Value());
            scoring[key] = {Automation::CDbl(rs.Fields(1).Value()), Class(key)};
        }
        rs.Close();
        return scoring;
    }
    // A fresh scoring of a copy of the competition by the cross-reference file as it stands: it
    // asks nothing.
    static Scoring FreshScoringOfACopy(ScoringTest::CompetitionFile& file, int tasPk)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("copy.mdb"));
        file.Execute(QStringLiteral("VACUUM INTO ?1"), {Variant(path)});
        Dao::Database copy = Dao::OpenDatabase(path);
        const qsizetype asked = Box().prompts.size();
        const Scoring scoring = Score(copy, tasPk, false);
        EXPECT_EQ(Box().prompts.size(), asked) << Box().prompts.join(u'|').toStdString();
        copy.Close();
        return scoring;
    }
    // Scores the task of file with the competition's values handed, the question answered Yes
    // and the file choice with chosen (cancelled when empty); checks that one question and the
    // choice came.
    Scoring ScoreAnsweringYes(ScoringTest::CompetitionFile& file, int tasPk, const QString& chosen)
    {
        Box().yes = true;
        Box().prompts.clear();
        FileChoice choice(chosen);
        const Scoring scoring = Score(file.Db(), tasPk, true);
        EXPECT_TRUE(choice.Asked());
        EXPECT_EQ(Box().prompts.size(), 1) << Box().prompts.join(u'|').toStdString();
        return scoring;
    }
    static QString CannotScoreReason() { return Formula(6)->TaskResultCalculator()->CannotScoreReason(); }
    // The pilot's category and grade as the calculator gives them to the result list.
    static QString Class(int resPk)
    {
        const ReportFieldDictionary fields = Formula(6)->TaskResultCalculator()->ResultFields(resPk);
        return Automation::CStr(fields.value(QStringLiteral("Category"))) + QLatin1Char(' ')
               + Automation::CStr(fields.value(QStringLiteral("LicenceGrade")));
    }
    int asked = 0;
    QString folder;
    QStringList filters;
};

TEST_F(CrossReferenceMaker, MadeFromTheDialogAndListed)
{
    AttributeCompetition competition;
    EXPECT_EQ(FromTheDialog(competition.file.Path()), QStringLiteral(" 1; 0; 1;"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(folder, AppFolder() + QStringLiteral("/Data"));
    EXPECT_TRUE(filters.join(QLatin1Char(' ')).contains(QLatin1String("*.mdb")));
    const QByteArray bytes = Contents(CrossReferenceFile());
    EXPECT_TRUE(bytes.startsWith("11,\"CATEGORY\",\"SERIAL\"\r\n12,\"LICENCE\",\"ADVANCED\"\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("13,\"LICENCE\",\"with \"\"quote\"\", comma\"\r\n")) << bytes.constData();

    QWidget* maker = MakerWindow();
    ASSERT_TRUE(maker);
    EXPECT_EQ(MissingTexts(maker), QStringList());
    EXPECT_EQ(maker->windowTitle(), QStringLiteral("Create avapk.csv"));
    auto* list = Child<QListWidget>(maker, "List1");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("11 CATEGORY SERIAL"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("13 LICENCE with \"quote\", comma"));
    EXPECT_TRUE(Box().prompts.isEmpty());
}

// In one program run the maker makes the file every time it is asked, its window open or closed:
// a task scored after each making is scored by the file that making wrote, the one window listing it.
TEST_F(CrossReferenceMaker, EveryRequestMakesTheFileAnew)
{
    AttributeCompetition competition;
    OtherCompetition other;
    const int task = AddTask(competition.file);
    Scoring afterFirst;
    FromTheDialog({competition.file.Path(), other.file.Path()},
                  [&] { afterFirst = Score(competition.file.Db(), task, false); });
    EXPECT_EQ(asked, 2);
    for (const auto& [key, result] : afterFirst)
        EXPECT_EQ(result.second, QStringLiteral("SERIAL ") + (key < 3 ? "ADVANCED" : "with \"quote\", comma")) << key;
    EXPECT_TRUE(Contents(CrossReferenceFile()).startsWith("11,\"CATEGORY\",\"OP\"\r\n12,\"LICENCE\",\"BASIC\""));
    QWidget* maker = MakerWindow();
    ASSERT_TRUE(maker);
    EXPECT_EQ(Child<QListWidget>(maker, "List1")->item(1)->text(), QStringLiteral("12 LICENCE BASIC"));
    const Scoring afterSecond = Score(competition.file.Db(), task, false);
    EXPECT_EQ(afterSecond, FreshScoringOfACopy(competition.file, task));
    EXPECT_NE(afterSecond, afterFirst);
    for (const auto& [key, result] : afterSecond)
        EXPECT_EQ(result.second, key < 3 ? QStringLiteral("OP BASIC") : QStringLiteral("OP SPORTS")) << key;

    // Closed, the maker makes the file again.
    CloseMaker();
    FromTheDialog(competition.file.Path());
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(Contents(CrossReferenceFile()).startsWith("11,\"CATEGORY\",\"SERIAL\""));
    EXPECT_EQ(Score(competition.file.Db(), task, false), afterFirst);
}

// The file was made from another competition's file and the maker's window closed since, or left
// open: the question of the scoring run that finds the file disagreeing is answered Yes, the choice
// comes, and the task is scored by the file made from the competition chosen.
TEST_F(CrossReferenceMaker, YesAfterAnEarlierMakingMakesTheFileAnew)
{
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "the window closed" : "the window open");
        AttributeCompetition competition;
        OtherCompetition other;
        const int task = AddTask(competition.file);
        FromTheDialog(other.file.Path());
        ASSERT_TRUE(MakerWindow());
        if (closed)
            CloseMaker();
        const Scoring scoring = ScoreAnsweringYes(competition.file, task, competition.file.Path());
        EXPECT_TRUE(Box().prompts.value(0).contains(QLatin1String("key 12: BASIC in avapk.csv, ADVANCED here")))
            << Box().prompts.value(0).toStdString();
        EXPECT_TRUE(Contents(CrossReferenceFile()).startsWith("11,\"CATEGORY\",\"SERIAL\""));
        EXPECT_TRUE(CannotScoreReason().isEmpty());
        EXPECT_EQ(scoring, FreshScoringOfACopy(competition.file, task));
        EXPECT_EQ(scoring.begin()->second.second, QStringLiteral("SERIAL ADVANCED"));
        CloseMaker();
    }
}

TEST_F(CrossReferenceMaker, ACancelledChoiceOrAFileThatIsNoDatabaseLeavesTheFile)
{
    const QByteArray existing = "1,\"CATEGORY\",\"OP\"\r\n";
    QTemporaryDir dir;
    const QString notADatabase = dir.filePath(QStringLiteral("notes.mdb"));
    WriteFile(notADatabase, "these are notes, not a database");
    ScoringTest::CompetitionFile withoutValues;
    withoutValues.Execute(QStringLiteral("DROP VIEW doAttributeValue"));

    struct Case {
        QString chosen;
        bool told;
    };
    for (const Case& c : {Case{QString(), false}, Case{notADatabase, true}, Case{withoutValues.Path(), true}}) {
        WriteFile(CrossReferenceFile(), existing);
        Box().prompts.clear();
        EXPECT_EQ(FromTheDialog(c.chosen), QStringLiteral(" 1; 0; 1;"));
        EXPECT_EQ(Contents(CrossReferenceFile()), existing) << c.chosen.toStdString();
        EXPECT_FALSE(MakerWindow());
        ASSERT_EQ(Box().prompts.size(), c.told ? 1 : 0) << c.chosen.toStdString();
        if (c.told) {
            EXPECT_TRUE(Box().prompts[0].contains(c.chosen)) << Box().prompts[0].toStdString();
            EXPECT_TRUE(Box().prompts[0].contains(QLatin1String("stays as it was")));
        }
    }
}

// The first scoring without the file asks once; Yes makes it from the chosen file, and every pilot
// is scored by it, the one whose lookup asked too.
TEST_F(CrossReferenceMaker, TheFirstScoringWithoutAFileIsScoredByTheFileMadeOnYes)
{
    AttributeCompetition competition;
    const int task = AddTask(competition.file);
    const Scoring scoring = ScoreAnsweringYes(competition.file, task, competition.file.Path());
    EXPECT_TRUE(Box().prompts.value(0).contains(QLatin1String("Do you want to make it now")));
    EXPECT_TRUE(Contents(CrossReferenceFile()).startsWith("11,\"CATEGORY\",\"SERIAL\""));
    EXPECT_TRUE(CannotScoreReason().isEmpty());
    EXPECT_EQ(scoring, FreshScoringOfACopy(competition.file, task));
    EXPECT_EQ(scoring.begin()->second.second, QStringLiteral("SERIAL ADVANCED"));
    for (const auto& [key, result] : scoring)
        EXPECT_TRUE(competition.file.ResultField(key, QStringLiteral("resComment")).IsNull()) << key;
    EXPECT_TRUE(MakerWindow());
}

// The file in the folder was made from another competition's file: under this competition's keys
// it names other values (Ann and her team mates would be OP BASIC, K counting them wrongly). The
// run asks before it scores, naming the keys, and Yes makes the file from the chosen file, whose
// grades the pilots then get.
TEST_F(CrossReferenceMaker, AFileOfAnotherCompetitionIsAskedAboutBeforeScoring)
{
    AttributeCompetition competition;
    WriteFile(CrossReferenceFile(), "11,\"CATEGORY\",\"OP\"\r\n12,\"LICENCE\",\"BASIC\"\r\n");
    const int task = AddTask(competition.file);
    const Scoring scoring = ScoreAnsweringYes(competition.file, task, competition.file.Path());
    const QString question = Box().prompts.value(0);
    EXPECT_TRUE(question.contains(QLatin1String("key 11: OP in avapk.csv, SERIAL here"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QLatin1String("key 12: BASIC in avapk.csv, ADVANCED here"))) << question.toStdString();
    EXPECT_FALSE(question.contains(QLatin1String("%s")));
    EXPECT_TRUE(Contents(CrossReferenceFile()).startsWith("11,\"CATEGORY\",\"SERIAL\""));
    EXPECT_EQ(scoring, FreshScoringOfACopy(competition.file, task));
}

// Yes and then no file made: the choice cancelled, the chosen file no database, or the data folder's
// avapk.csv not writable (here a folder stands in its place, which even the superuser cannot write
// as a file). The task is not scored (the runs put out no list and store nothing), and the reason
// says why; the file in the folder, missing or another competition's, stays as it was.
TEST_F(CrossReferenceMaker, AYesThatMakesNoFileScoresNothingAndSaysWhy)
{
    QTemporaryDir dir;
    const QString notADatabase = dir.filePath(QStringLiteral("notes.mdb"));
    WriteFile(notADatabase, "these are notes, not a database");
    const QByteArray another = "11,\"CATEGORY\",\"OP\"\r\n12,\"LICENCE\",\"BASIC\"\r\n";
    struct Case {
        const char* what;
        QByteArray file; // empty: none
        bool unwritable;
        QString chosen; // empty: the competition's own file, or cancelled when choose is false
        bool choose;
        const char* why;
    };
    const Case cases[] = {
        {"no file, the choice cancelled", {}, false, QString(), false, "no competition or catalogue file was chosen"},
        {"no file, no database chosen", {}, false, notADatabase, true, "notes.mdb"},
        {"another competition's file, the choice cancelled", another, false, QString(), false,
         "no competition or catalogue file was chosen"},
        {"the data folder's file not writable", {}, true, QString(), true, "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(CrossReferenceFile());
        if (!c.file.isEmpty())
            WriteFile(CrossReferenceFile(), c.file);
        if (c.unwritable)
            ASSERT_TRUE(QDir().mkpath(CrossReferenceFile()));
        AttributeCompetition competition;
        const QString chosen = c.choose && c.chosen.isEmpty() ? competition.file.Path() : c.chosen;
        const int task = AddTask(competition.file);
        ScoreAnsweringYes(competition.file, task, chosen);
        const QString reason = CannotScoreReason();
        EXPECT_TRUE(reason.contains(QLatin1String("SAHPA did not score the task \"Task\""))) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QLatin1String(c.why))) << reason.toStdString();
        if (c.unwritable) {
            EXPECT_TRUE(QFileInfo(CrossReferenceFile()).isDir());
            ASSERT_TRUE(QDir(CrossReferenceFile()).removeRecursively());
        }
        EXPECT_EQ(Contents(CrossReferenceFile()), c.file.isEmpty() ? QByteArray("<missing>") : c.file);
        EXPECT_FALSE(MakerWindow());
    }
}

} // namespace
