// The error box: the numbers it shows, the unfolding of chain texts, the whole text of the box,
// resume and ending, and the guard that keeps errors from crossing Qt.
#include "ShellDoubles.h"

#include "QStringPrinter.h"

#include <Dao/DaoErrors.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Automation::Error;

// Builds one nested error block; for example, Block("5", "S", "D") gives "<Error/5/S/D>", the form
// that FormatErrorStack unfolds.
QString Block(const QString& number, const QString& source, const QString& description)
{
    return QStringLiteral("<Error/") + number + u'/' + source + u'/' + description + u'>';
}

TEST(ErrorBoxNumbers, LibraryNumbersLessTheBase)
{
    // The base works out to -2147221504, since -2147220991 less it gives 513 and -1 less it gives
    // 2147221503. Only negative numbers above the base are reduced; the base itself, numbers below
    // it, zero and positive numbers are shown unchanged.
    const std::pair<qint64, qint64> cases[] = {
        {13, 13}, {0, 0}, {-2147220991, 513}, {-2147467259, -2147467259}, {-2147221504, -2147221504}, {-1, 2147221503},
    };
    for (const auto& [number, shown] : cases)
        EXPECT_EQ(modTools::ShownErrorNumber(number), shown) << number;
}

TEST(ErrorBoxChain, UnfoldsEveryLevel)
{
    struct Case {
        const char* name;
        QString description;
        QString expected;
    };
    // Each block becomes "\r\rNumber:\t…\rSource:\t…\rDescr.:\t…" after the text before it. Up to
    // three trailing '>' are dropped, so two go entirely and four leave one.
    const Case cases[] = {
        {"no chain", "Plain text", "Plain text"},
        {"two closing marks go", "Text>>", "Text"},
        {"at most three go", "Text>>>>", "Text>"},
        {"library number less the base", "Export failed" + Block("-2147220991", "VXDatabase.CDatabase.OpenDB", "Cannot open database"),
         "Export failed\r\rNumber:\t513\rSource:\tVXDatabase.CDatabase.OpenDB\rDescr.:\tCannot open database"},
        {"last library number", Block("-2147220964", "S", "D"), "\r\rNumber:\t540\rSource:\tS\rDescr.:\tD"},
        {"runtime number as it is", Block("3024", "DAO.Database", "File not found"),
         "\r\rNumber:\t3024\rSource:\tDAO.Database\rDescr.:\tFile not found"},
        {"below the base stays negative", Block("-2147467259", "S", "D"),
         "\r\rNumber:\t-245755\rSource:\tS\rDescr.:\tD"},
        {"a slash in the description", Block("5", "S", "a/b/c"), "\r\rNumber:\t5\rSource:\tS\rDescr.:\ta/b/c"},
        {"empty description", Block("5", "S", ""), "\r\rNumber:\t5\rSource:\tS\rDescr.:\t"},
        {"no number", Block("x", "S", "D"), "\r\rNumber:\t0\rSource:\tS\rDescr.:\tD"},
        {"a tie goes to even", Block("2.5", "S", "D"), "\r\rNumber:\t2\rSource:\tS\rDescr.:\tD"},
        {"a block cut short", "Text<Error/7", "Text\r\rNumber:\t7\rSource:\t\rDescr.:\t"},
    };
    for (const Case& c : cases) {
        QString description = c.description;
        EXPECT_EQ(modTools::FormatErrorStack(description), c.expected) << c.name;
    }
}

TEST(ErrorBoxChain, FourLevelsLeaveOneClosingMark)
{
    // Four nested blocks end in four '>', and only three are dropped, so the last description
    // keeps one.
    QString description = "Top<Error/1/A/One<Error/2/B/Two<Error/3/C/Three<Error/4/D/Four>>>>";
    const QString text = modTools::FormatErrorStack(description);
    EXPECT_TRUE(text.endsWith("Descr.:\tFour>")) << text.toStdString();
    EXPECT_EQ(text.count("Number:"), 4);
    EXPECT_TRUE(text.startsWith("Top\r\rNumber:\t1\rSource:\tA\rDescr.:\tOne\r\rNumber:\t2"));
}

TEST(ErrorBox, WholeTextAndEnding)
{
    const Error error(-2147220991, "VXDatabase.CDatabase.OpenDB",
                      "Open failed" + Block("53", "DAO.DBEngine", "File not found"));
    // The top error's number is reduced to 513 as in ShownErrorNumber. When resuming is not
    // allowed, the text ends with "Program will terminate." after a blank line.
    const QString expected = "Startup Error\r\rFunction:\tVexal.modMain.Main\r\rError Stack:\r\r"
                             "Number:\t513\rSource:\tVXDatabase.CDatabase.OpenDB\r"
                             "Descr.:\tOpen failed\r\rNumber:\t53\rSource:\tDAO.DBEngine\rDescr.:\tFile not found\r\r"
                             "Program will terminate.";
    EXPECT_EQ(modTools::UnhandledErrorText(error, "Startup Error", "Vexal.modMain.Main", false), expected);

    ShellDoubles doubles;
    // Not resumable, the box is critical with OK only, and once it has been shown the program ends
    // with code 1.
    modTools::ShowUnhandledError(error, "Startup Error", "Vexal.modMain.Main", false);
    ASSERT_EQ(doubles.box.prompts.size(), 1);
    EXPECT_EQ(doubles.box.prompts[0], expected);
    EXPECT_EQ(doubles.box.titles[0], "Unhandeled Error");
    EXPECT_EQ(doubles.box.styles[0], Automation::vbCritical | Automation::vbOKOnly);
    EXPECT_EQ(doubles.endCodes, QList<int>{1});
}

TEST(ErrorBox, ResumeOrEnd)
{
    const Error error(13, "Vexal.X", "Type mismatch");
    {
        ShellDoubles doubles;
        doubles.box.answers = {Automation::vbYes};
        // Resumable, the box asks yes or no. Yes returns without ending and sets the pointer back
        // once; No ends with code 1 and leaves the pointer alone.
        modTools::ShowUnhandledError(error, "Title", "Vexal.X.Y", true);
        EXPECT_TRUE(doubles.endCodes.isEmpty());
        EXPECT_EQ(doubles.cursor.states, QList<bool>{false}); // the pointer is the arrow again
        EXPECT_EQ(doubles.box.styles[0], Automation::vbCritical | Automation::vbYesNo);
        EXPECT_TRUE(doubles.box.prompts[0].endsWith("\r\rResume ?"));
    }
    {
        ShellDoubles doubles;
        doubles.box.answers = {Automation::vbNo};
        modTools::ShowUnhandledError(error, "Title", "Vexal.X.Y", true);
        EXPECT_EQ(doubles.endCodes, QList<int>{1});
        EXPECT_TRUE(doubles.cursor.states.isEmpty());
    }
}

// A write refused because this copy may not write the file, or taken back for a full disk or a
// fault of the disk or network, however deep in the chain, is shown as the refusal's own sentence
// in a plain warning: no stack, no question whose No ends the program. Resumable, the call
// returns; otherwise the program still ends.
TEST(ErrorBox, AFileThisCopyMayNotWriteOrAFullOrFailingDiskIsToldInItsOwnSentence)
{
    const struct {
        int32_t number;
        QString sentence;
    } refusals[] = {
        {Dao::errFileNotWritable, "Nothing was changed: the database file '/league/cup.mdb' can be read but not written "
                                  "here (it is write-protected)."},
        {Dao::errDiskFull, "Nothing was saved: the disk that holds the database file '/league/cup.mdb' is full."},
        {Dao::errDiskError, "The change is not stored: writing the database file '/league/cup.mdb' failed at the disk "
                            "or network."},
    };
    for (const auto& refusal : refusals) {
        // Each refusal number sits in a nested block under a library error. The box shows only its
        // sentence as a warning, resets the pointer, and ends the program only when not resumable.
        const Error error(-2147220985, "VXDatabase.CDatabase.SetTaskRecomputingFlag",
                          "Cannot mark the tasks" + Block(QString::number(refusal.number), "DAO.Database", refusal.sentence));
        for (const bool resumable : {true, false}) {
            SCOPED_TRACE(refusal.number);
            SCOPED_TRACE(resumable ? "resumable" : "not resumable");
            ShellDoubles doubles;
            modTools::ShowUnhandledError(error, "Error saving", "Vexal.CompetitionForm.cmdOK_Click", resumable);
            ASSERT_EQ(doubles.box.prompts.size(), 1);
            EXPECT_EQ(doubles.box.prompts[0], refusal.sentence);
            EXPECT_EQ(doubles.box.styles[0], Automation::vbExclamation);
            EXPECT_EQ(doubles.cursor.states, QList<bool>{false});
            EXPECT_EQ(doubles.endCodes, resumable ? QList<int>{} : QList<int>{1});
        }
    }
    // Another error of the engine keeps the box.
    ShellDoubles doubles;
    doubles.box.answers = {Automation::vbYes};
    // errReadOnly is not one of the three refusals, so the full stack box with its question is
    // shown.
    modTools::ShowUnhandledError(Error(-2147220985, "VXDatabase.CDatabase.X", "Failed" + Block(QString::number(Dao::errReadOnly), "DAO.Recordset", "Cannot update.")),
                                 "Title", "Vexal.X.Y", true);
    ASSERT_EQ(doubles.box.prompts.size(), 1);
    EXPECT_TRUE(doubles.box.prompts[0].contains("Error Stack:"));
}

TEST(ErrorBoxGuard, NothingEscapesAHandler)
{
    ShellDoubles doubles;
    // Guarded returns true when the handler finishes normally, and no box is shown.
    EXPECT_TRUE(modTools::Guarded("Vexal.Form.cmdOK_Click", [] {}));
    EXPECT_TRUE(doubles.box.prompts.isEmpty());

    bool after = false;
    // A raised error makes Guarded return false and show the resumable box, with the guarded
    // handler named as Function and the raised error in the stack.
    EXPECT_FALSE(modTools::Guarded("Vexal.Form.cmdOK_Click", [] { Automation::Raise(91, "Vexal.Form.Save", "Not set"); }));
    // Reaching this line shows that Guarded returned instead of letting the error escape.
    after = true;
    ASSERT_EQ(doubles.box.prompts.size(), 1);
    EXPECT_TRUE(doubles.box.prompts[0].contains("Function:\tVexal.Form.cmdOK_Click\r"));
    EXPECT_TRUE(doubles.box.prompts[0].contains("Number:\t91\rSource:\tVexal.Form.Save\rDescr.:\tNot set\r"));
    EXPECT_TRUE(doubles.box.prompts[0].endsWith("Resume ?"));

    // A std::exception is shown as number 51 with an empty source and its what() text.
    EXPECT_FALSE(modTools::Guarded("Vexal.Form.Timer", [] { throw std::runtime_error("vector too long"); }));
    EXPECT_TRUE(doubles.box.prompts[1].contains("Number:\t51\rSource:\t\rDescr.:\tvector too long\r"));
    EXPECT_TRUE(after);
    EXPECT_TRUE(doubles.endCodes.isEmpty()); // the double answered Yes
}

} // namespace
