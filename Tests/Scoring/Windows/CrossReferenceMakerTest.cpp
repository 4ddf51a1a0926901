// The SAHPA maker window of the cross-reference file, through the module as the program loads it:
// made from the SAHPA dialog's button and from a scoring run's question, with the file choice
// answered by the test, and left as it was when the choice is cancelled or the file is no database.
#include "FormulaWindowsFixture.h"
#include "ScoringFixture.h"
#include "FileChoiceAnswer.h"

#include <Dao/Recordset.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

    // Opens the SAHPA dialog, ticks off the equal-score box, clicks cravapk as often as asked with
    // the file choice answered by path, and hands back what OK wrote.
    QString FromTheDialog(const QString& path, int clicks = 1)
    {
        const auto dialog = Formula(6)->CompetitionPropertiesForm();
        dialog->setFormulaParameter(QString());
        dialog->setInputEnabled(true);
        EXPECT_TRUE(WhileShown([&] { dialog->Show(); }, [&](QDialog* d) {
            Click(d, "chkPilotsEqualScore");
            for (int i = 0; i < clicks; ++i) {
                FileChoice choice(path);
                Click(d, "cravapk");
                asked += choice.Asked() ? 1 : 0;
                folder = choice.folder;
                filters = choice.filters;
                if (i == 0 && clicks > 1)
                    WriteFile(CrossReferenceFile(), "changed by the test\r\n");
            }
            // The dialog keeps its entries whatever the maker did.
            EXPECT_FALSE(Child<QCheckBox>(d, "chkPilotsEqualScore")->isChecked());
            Click(d, "cmdOK");
        }));
        return dialog->FormulaParameter();
    }
    // Scores a task of three landed pilots of the category 11 and the grade 12 without the file,
    // the question answered Yes and the file choice with chosen (cancelled when empty); checks
    // that the one question and the choice came, and hands back the results' keys.
    // With handValues the run hands the calculator the competition's attribute values, as the
    // program's scoring run does.
    std::vector<int> ScoreAnsweringYes(ScoringTest::CompetitionFile& file, const QString& chosen,
                                       bool handValues = false)
    {
        const int tasPk = file.AddTask();
        const std::vector<int> keys = file.AddResults(
            tasPk, {{"Ann Alpha", "LO", 40.0}, {"Ben Beta", "LO", 30.0}, {"Cid Gamma", "LO", 20.0}});
        file.Execute(QStringLiteral("UPDATE tblTask SET tasDistance = 100 WHERE tasPk = ?1"), {Variant(int32_t(tasPk))});
        file.Execute(QStringLiteral("UPDATE tblPilot SET avaPk1 = 11, avaPk2 = 12"));
        Box().yes = true;
        FileChoice choice(chosen);
        const auto calculator = Formula(6)->TaskResultCalculator();
        const auto rsTask = file.Task(tasPk);
        const auto rsResults = file.Results(tasPk);
        calculator->Init(rsTask, QStringLiteral("1;1;1"), QStringLiteral("1;1"));
        if (handValues)
            calculator->setAttributeValues(std::make_shared<Dao::Recordset>(file.Db().OpenRecordset(
                QStringLiteral("SELECT avaPk, attName, avaValue FROM doAttributeValue"), Dao::dbOpenSnapshot)));
        calculator->ComputeTask(rsTask, rsResults);
        EXPECT_TRUE(choice.Asked());
        EXPECT_EQ(Box().prompts.size(), 1);
        EXPECT_TRUE(Box().prompts.value(0).contains(QLatin1String("Do you want to make it now")));
        return keys;
    }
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
    auto* list = Child<QListWidget>(maker, "List1");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("11 CATEGORY SERIAL"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("13 LICENCE with \"quote\", comma"));
    EXPECT_TRUE(Box().prompts.isEmpty());
}

TEST_F(CrossReferenceMaker, ShownTwiceWhileOpenMakesTheFileOnce)
{
    AttributeCompetition competition;
    FromTheDialog(competition.file.Path(), 2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Contents(CrossReferenceFile()), QByteArray("changed by the test\r\n"));

    // Closed, the maker makes the file again.
    CloseMaker();
    FromTheDialog(competition.file.Path());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Contents(CrossReferenceFile()).startsWith("11,"));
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

// A run without the file asks once; Yes makes it from the chosen file, and the lookups after the
// question read it.
TEST_F(CrossReferenceMaker, ScoringRunAnsweredYesMakesTheFileForItsLaterLookups)
{
    AttributeCompetition competition;
    const std::vector<int> keys = ScoreAnsweringYes(competition.file, competition.file.Path());
    EXPECT_TRUE(Contents(CrossReferenceFile()).startsWith("11,\"CATEGORY\",\"SERIAL\""));
    EXPECT_EQ(Class(keys.back()), QStringLiteral("SERIAL ADVANCED"));
    EXPECT_TRUE(competition.file.ResultField(keys.back(), QStringLiteral("resComment")).IsNull());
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
    const std::vector<int> keys = ScoreAnsweringYes(competition.file, competition.file.Path(), true);
    const QString question = Box().prompts.value(0);
    EXPECT_TRUE(question.contains(QLatin1String("key 11: OP in avapk.csv, SERIAL here"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QLatin1String("key 12: BASIC in avapk.csv, ADVANCED here"))) << question.toStdString();
    EXPECT_FALSE(question.contains(QLatin1String("%s")));
    EXPECT_TRUE(Contents(CrossReferenceFile()).startsWith("11,\"CATEGORY\",\"SERIAL\""));
    for (int key : keys)
        EXPECT_EQ(Class(key), QStringLiteral("SERIAL ADVANCED")) << key;
}

// Yes and then a cancelled file choice: no file is made, so the run scores with the default
// category and grade, not with the "---" of a key missing from a file.
TEST_F(CrossReferenceMaker, ScoringRunAnsweredYesButCancelledKeepsTheDefaults)
{
    AttributeCompetition competition;
    const std::vector<int> keys = ScoreAnsweringYes(competition.file, QString());
    EXPECT_EQ(Contents(CrossReferenceFile()), QByteArray("<missing>"));
    for (int key : keys)
        EXPECT_EQ(Class(key), QStringLiteral("OP BASIC")) << key;
    EXPECT_FALSE(MakerWindow());
}

} // namespace
