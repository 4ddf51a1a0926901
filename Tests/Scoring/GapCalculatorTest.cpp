// The GAP task calculator around the scoring: binding to a task's settings, the values it hides
// for scores switched off, the task places, the report fields and the result diagram.
#include "ScoringFixture.h"

#include <CTaskResult.h>
#include <Dao/Recordset.h>
#include <modGAP.h>

#include <Automation/RegionalSettings.h>

#include <VBAssert.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using Automation::Variant;
using ScoringTest::CompetitionFile;

namespace {

class GapCalculator : public testing::Test {
protected:
    void Bind(const QString& competition, const QString& task, const QString& taskType = QStringLiteral("RACE"))
    {
        const int tasPk = file.AddTask(taskType);
        calculator.Init(file.Task(tasPk), competition, task);
    }

    CompetitionFile file;
    CTaskResult calculator{FormulaIdentities::GAP};
};

TEST_F(GapCalculator, InitReadsBothTextsWithTheTaskType)
{
    Bind(QStringLiteral(" 12; 80; 25; 1.5; 0; 2000; 0"), QStringLiteral("1;0"), QStringLiteral("HEADING"));
    const modTools::GapCompetitionParameter& p = calculator.CompetitionParameter();
    EXPECT_EQ(p.MinimumDistance, 12);
    EXPECT_EQ(p.NominalDistance, 80);
    EXPECT_EQ(p.NominalGoal, 25);
    EXPECT_EQ(p.NominalTime, 1.5);
    EXPECT_EQ(p.Version, 2000);
    EXPECT_EQ(p.GoalPenalty, 0);
    EXPECT_EQ(calculator.MinimumDistance(), 12);
    EXPECT_TRUE(calculator.DistanceEnabled());
    EXPECT_FALSE(calculator.SpeedEnabled()) << "an unreadable task text falls back by the task type";

    Bind(QStringLiteral(" 12; 80; 25; 1.5; 0; 2000; 0"), QStringLiteral("1;0"), QStringLiteral("RACE"));
    EXPECT_TRUE(calculator.SpeedEnabled());
    EXPECT_EQ(calculator.TaskParameter().ScoreArrivalFlag, 1);
}

TEST_F(GapCalculator, EmptyCompetitionTextIsTheDefaultButTooFewItemsRaise)
{
    Bind(QString(), QStringLiteral("1;1;1;1;"));
    EXPECT_EQ(calculator.CompetitionParameter().NominalDistance, 70);
    EXPECT_EQ(calculator.CompetitionParameter().Version, 2002);
    const int tasPk = file.AddTask();
    EXPECT_VB_ERROR(calculator.Init(file.Task(tasPk), QStringLiteral("10;70;30;2.5;1;2002"), QStringLiteral("1;1;1;1;")),
                    9);
}

TEST_F(GapCalculator, FlagsHideDistanceTimeAndSpeed)
{
    Automation::ScopedRegionalSettings regional(Automation::RegionalSettings::Named(QStringLiteral("en-US")));
    struct Case {
        const char* task;
        int kind;
        double value;
        const char* text;
        double rounded;
    };
    const double noon = 0.5;
    const Case cases[] = {
        {"0;1;1;1;", 3, 12.3, "-", 0},
        {"0;1;1;1;", 1, 12.34, "12.3", 12.3}, // a task distance is always shown
        {"1;0;1;1;", 4, noon, "-", 0},
        {"1;0;1;1;", 5, 45.678, "-", 0},
        {"1;0;1;1;", 7, 12.34567, "12.346", 12.346},
        {"0;0;0;0;", 8, 999.5, "1000", 1000},
        {"1;1;1;1;", 3, 12.34, "12.3", 12.3},
        {"1;1;1;1;", 4, noon, "12:00:00", noon},
        {"1;1;1;1;", 5, 45.678, "45.68", 45.68},
        {"2;1;1;1;", 3, 12.34, "12.3", 12.3}, // a flag of 2 enables nothing yet hides nothing
    };
    for (const Case& c : cases) {
        Bind(QStringLiteral("10;70;30;2.5;1;2002;1"), QLatin1String(c.task));
        const auto kind = static_cast<enumRound>(c.kind);
        EXPECT_EQ(calculator.FormatValue(c.value, kind), QLatin1String(c.text)) << c.task << " kind " << c.kind;
        EXPECT_DOUBLE_EQ(calculator.RoundValue(c.value, kind), c.rounded) << c.task << " kind " << c.kind;
    }
    Bind(QStringLiteral("10;70;30;2.5;1;2002;1"), QStringLiteral("2;1;1;1;"));
    EXPECT_FALSE(calculator.DistanceEnabled());
    EXPECT_EQ(calculator.MaxPossibleScore(), 1000);
}

// ---- Task places ------------------------------------------------------------------------------

struct PlacingCase {
    const char* name;
    std::vector<std::optional<double>> scores;
    std::vector<int> places;
};

void PrintTo(const PlacingCase& c, std::ostream* os) { *os << c.name; }

class GapTaskPlacing : public testing::TestWithParam<PlacingCase> {};

TEST_P(GapTaskPlacing, EqualScoresShareThePlaceOfTheFirst)
{
    const PlacingCase& c = GetParam();
    CompetitionFile file;
    const int tasPk = file.AddTask();
    std::vector<ScoringTest::Result> results(c.scores.size(), ScoringTest::Result{"Pilot P", "LO"});
    const std::vector<int> keys = file.AddResults(tasPk, results);
    for (size_t i = 0; i < keys.size(); ++i)
        file.Execute(QStringLiteral("UPDATE tblResult SET resScore = ?1 WHERE resPk = ?2"),
                     {c.scores[i] ? Variant(*c.scores[i]) : Variant::Null(), Variant(int32_t(keys[i]))});

    CTaskResult calculator(FormulaIdentities::GAP);
    calculator.DoPlacing(nullptr, file.Results(tasPk));
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Automation::CLng(file.ResultField(keys[i], QStringLiteral("resPlace"))), c.places[i]) << "row " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GapTaskPlacing,
    testing::Values(PlacingCase{"Ranking", {900, 850, 850, 700}, {1, 2, 2, 4}},
                    PlacingCase{"StoredInAnyOrder", {700, 850, 900, 850}, {4, 2, 1, 2}},
                    PlacingCase{"AllZero", {0, 0, 0}, {1, 1, 1}},
                    // A row without a score has no place instead of stopping the task half placed.
                    PlacingCase{"RowWithoutScore", {500, std::nullopt, 600}, {2, 0, 1}}),
    [](const testing::TestParamInfo<PlacingCase>& info) { return std::string(info.param.name); });

TEST(GapTaskPlacingFiltered, PlacesOnlyThePilotsHandedIn)
{
    CompetitionFile file;
    const int tasPk = file.AddTask();
    const std::vector<int> keys =
        file.AddResults(tasPk, {{"Ann A", "GOAL"}, {"Ben B", "GOAL"}, {"Cid C", "LO"}, {"Dan D", "LO"}});
    const double scores[] = {900, 800, 700, 600};
    for (int i = 0; i < 4; ++i)
        file.Execute(QStringLiteral("UPDATE tblResult SET resScore = ?1, resPlace = 99 WHERE resPk = ?2"),
                     {Variant(scores[i]), Variant(int32_t(keys[i]))});
    CTaskResult calculator(FormulaIdentities::GAP);
    calculator.DoPlacing(file.Task(tasPk), file.Results(tasPk, QStringLiteral("pilLastName IN ('B', 'D')")));
    const int expected[] = {99, 1, 99, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Automation::CLng(file.ResultField(keys[i], QStringLiteral("resPlace"))), expected[i]) << "row " << i + 1;
}

// ---- Report fields ----------------------------------------------------------------------------

TEST(GapReportFields, FiftyOneEntriesWithTheirTypes)
{
    CompetitionFile file;
    const int tasPk = file.AddTask();
    file.AddResults(tasPk, {{"Ann Alpha", "GOAL", 80.0, true, "12:00:00", "13:30:00", "01:30:00", 53.6},
                            {"Ben Beta", "LO", 40.0, false}});
    CTaskResult calculator(FormulaIdentities::GAP);
    const auto rsTask = file.Task(tasPk);
    calculator.Init(rsTask, QStringLiteral("10;72;30;2.5;1;2002;1"), QStringLiteral("1;1;0;1;"));
    calculator.ComputeTask(rsTask, file.Results(tasPk));

    const ReportFieldDictionary fields = calculator.ReportFields();
    const QStringList& keys = CTaskResult::ReportFieldKeys();
    ASSERT_EQ(keys.size(), 51);
    EXPECT_EQ(keys.first(), QStringLiteral("Version"));
    EXPECT_EQ(keys.last(), QStringLiteral("PilotWithBestTakeoffTimeReachedES"));
    EXPECT_EQ(fields.size(), 51);
    for (const QString& key : keys)
        EXPECT_TRUE(fields.contains(key)) << key.toStdString();
    for (const char* absent : {"PilotsEqualScore", "GoalPenalty", "ReferenceLeadingCoefficient"})
        EXPECT_FALSE(fields.contains(QLatin1String(absent))) << absent;

    const auto field = [&](const char* key) { return fields.value(QLatin1String(key)); };
    EXPECT_EQ(field("Version"), Variant(int32_t(2002)));
    EXPECT_EQ(field("NominalDistanceMiles"), Variant(45.0));
    EXPECT_EQ(field("TopDistance"), Variant(80.0));
    EXPECT_EQ(field("TopDistanceMiles"), Variant(50.0));
    EXPECT_DOUBLE_EQ(Automation::CDbl(field("TopSpeedMiles")), 53.6 * 5 / 8);
    EXPECT_EQ(field("SumAllDistancesMiles"), Variant(75.0));
    EXPECT_EQ(field("ScoreSpeedFlag"), Variant(true));
    EXPECT_EQ(field("ScoreDepartureFlag"), Variant(false));
    EXPECT_EQ(field("PilotsLaunched"), Variant(int32_t(2)));
    EXPECT_EQ(field("TopTime"), Variant(Automation::Date{ScoringTest::TimeOfDay("01:30:00")}));
    EXPECT_EQ(field("PilotFirstInES"), Variant(QStringLiteral("Ann Alpha")));
    EXPECT_EQ(field("MaxScoreTotal").Type(), Automation::VarType::Double);
    EXPECT_EQ(field("MaxScoreTotal"), Variant(modGAP::TaskValues().MaxScoreTotal));
    EXPECT_GT(modGAP::TaskValues().MaxScoreTotal, 0);

    ReportFieldDictionary second = calculator.ReportFields();
    second.insert(QStringLiteral("TopDistance"), Variant(1.0));
    EXPECT_EQ(calculator.ReportFields().value(QStringLiteral("TopDistance")), Variant(80.0)) << "a new dictionary each call";
}

// ---- The result diagram -----------------------------------------------------------------------

class GapDiagram : public testing::Test {
protected:
    // The rows of the image that hold any black pixel, and the columns of those pixels.
    void Draw(const QString& name, int paintMode)
    {
        image = QImage(200, 140, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::red);
        calculator.DrawReportDiagram(name, &painter, QRect(QPoint(20, 20), QPoint(180, 120)), paintMode);
        EXPECT_EQ(painter.pen().color(), QColor(Qt::red)) << "the caller's pen is put back";
    }

    int BlackPixels(int left, int top, int right, int bottom) const
    {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                count += image.pixelColor(x, y) == QColor(Qt::black);
        return count;
    }

    CTaskResult calculator{FormulaIdentities::GAP};
    QImage image;
};

TEST_F(GapDiagram, OnlyTheDiagramObjectIsDrawn)
{
    Draw(QStringLiteral("formula.diagram"), 0);
    EXPECT_EQ(BlackPixels(0, 0, 199, 139), 0);
    Draw(QStringLiteral("Formula.Picture"), 0);
    EXPECT_EQ(BlackPixels(0, 0, 199, 139), 0);
}

TEST_F(GapDiagram, FrameTenUnitsInsideTopAndBottom)
{
    Draw(QStringLiteral("Formula.Diagram"), 1);
    EXPECT_EQ(BlackPixels(20, 30, 180, 30), 161) << "top edge";
    EXPECT_EQ(BlackPixels(20, 110, 180, 110), 161) << "bottom edge, 80 units below";
    EXPECT_EQ(BlackPixels(20, 31, 20, 109), 79) << "left edge";
    EXPECT_EQ(BlackPixels(180, 31, 180, 109), 79) << "right edge";
    EXPECT_EQ(BlackPixels(21, 31, 179, 109), 0) << "paint mode 1 draws the frame alone";
    EXPECT_EQ(BlackPixels(0, 0, 199, 29) + BlackPixels(0, 111, 199, 139), 0);
}

TEST_F(GapDiagram, LineAcrossTheFullWidthWithinTheFrame)
{
    Draw(QStringLiteral("Formula.Diagram"), 0);
    EXPECT_GT(BlackPixels(21, 31, 179, 109), 0);
    EXPECT_EQ(BlackPixels(0, 0, 199, 29) + BlackPixels(0, 111, 199, 139), 0);
    EXPECT_EQ(BlackPixels(0, 0, 19, 139) + BlackPixels(181, 0, 199, 139), 0);
    for (int x = 21; x < 180; x += 16)
        EXPECT_GT(BlackPixels(x, 31, x, 109), 0) << "column " << x;
}

TEST_F(GapDiagram, RectangleBeyondTheIntegerRangeOverflows)
{
    QImage small(10, 10, QImage::Format_RGB32);
    QPainter painter(&small);
    EXPECT_VB_ERROR(calculator.DrawReportDiagram(QStringLiteral("Formula.Diagram"), &painter,
                                                 QRect(QPoint(0, 2147483640), QPoint(10, 2147483646)), 1),
                    6);
}

} // namespace
