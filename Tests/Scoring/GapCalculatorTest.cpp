// The GAP task calculator around the scoring: binding to a task's settings, the values it hides
// for scores switched off, the task places, the report fields and the result diagram.
#include "ScoringFixture.h"

#include <CTaskResult.h>
#include <FormulaDiagram.h>
#include <Dao/Recordset.h>
#include <modGAP.h>

#include <Automation/RegionalSettings.h>

#include <VBAssert.h>

#include <QGuiApplication>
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
        // The caller's variable receives the value formatted, rounded; a hidden one stays as it was.
        double d = c.value;
        calculator.FormatValue(d, kind);
        EXPECT_DOUBLE_EQ(d, QLatin1String(c.text) == QLatin1String("-") ? c.value : c.rounded)
            << c.task << " kind " << c.kind;
    }
    Bind(QStringLiteral("10;70;30;2.5;1;2002;1"), QStringLiteral("2;1;1;1;"));
    EXPECT_FALSE(calculator.DistanceEnabled());
    EXPECT_EQ(calculator.MaxPossibleScore(), 1000);
}

// ---- Task places ------------------------------------------------------------------------------

struct TaskPlacingCase {
    const char* name;
    std::vector<std::optional<double>> scores;
    std::vector<int> places;
};

void PrintTo(const TaskPlacingCase& c, std::ostream* os) { *os << c.name; }

class GapTaskPlacing : public testing::TestWithParam<TaskPlacingCase> {};

TEST_P(GapTaskPlacing, EqualScoresShareThePlaceOfTheFirst)
{
    const TaskPlacingCase& c = GetParam();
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
    testing::Values(TaskPlacingCase{"Ranking", {900, 850, 850, 700}, {1, 2, 2, 4}},
                    TaskPlacingCase{"StoredInAnyOrder", {700, 850, 900, 850}, {4, 2, 1, 2}},
                    TaskPlacingCase{"AllZero", {0, 0, 0}, {1, 1, 1}},
                    // A row without a score has no place instead of stopping the task half placed.
                    TaskPlacingCase{"RowWithoutScore", {500, std::nullopt, 600}, {2, 0, 1}}),
    [](const testing::TestParamInfo<TaskPlacingCase>& info) { return std::string(info.param.name); });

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
    // Miles are international miles of 1.609344 km: 80 km are 49.7 miles, not the 50 of 5 / 8.
    EXPECT_DOUBLE_EQ(Automation::CDbl(field("NominalDistanceMiles")), 72 / 1.609344);
    EXPECT_EQ(field("TopDistance"), Variant(80.0));
    EXPECT_DOUBLE_EQ(Automation::CDbl(field("TopDistanceMiles")), 80 / 1.609344);
    EXPECT_NEAR(Automation::CDbl(field("TopDistanceMiles")), 49.7097, 1e-4);
    EXPECT_DOUBLE_EQ(Automation::CDbl(field("TopSpeedMiles")), 53.6 / 1.609344);
    EXPECT_DOUBLE_EQ(Automation::CDbl(field("SumAllDistancesMiles")), 120 / 1.609344);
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

struct Flown {
    const char* status;
    double distance;
    double score;
};

// A calculator that has placed the pilots of one task, and its diagram painted over 800 x 600.
class PlacedDiagram : public testing::Test {
protected:
    // The diagram's labels need the fonts of a GUI application, which this test program has
    // no other use for.
    static void SetUpTestSuite()
    {
        if (QGuiApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "ScoringFormulaTests";
        static char* argv[] = {name, nullptr};
        // Left for the end of the process: destroyed after main, it would outlive its platform.
        new QGuiApplication(argc, argv);
    }
    void Place(const std::vector<Flown>& pilots)
    {
        const int tasPk = file.AddTask();
        std::vector<ScoringTest::Result> results;
        for (const Flown& f : pilots)
            results.push_back({"Pilot P", f.status, f.distance});
        const std::vector<int> keys = file.AddResults(tasPk, results);
        for (size_t i = 0; i < keys.size(); ++i)
            file.Execute(QStringLiteral("UPDATE tblResult SET resScore = ?1 WHERE resPk = ?2"),
                         {Variant(pilots[i].score), Variant(int32_t(keys[i]))});
        calculator.Init(file.Task(tasPk), QString(), QString());
        calculator.DoPlacing(file.Task(tasPk), file.Results(tasPk));
    }
    QImage Draw(CTaskResult& drawer, int paintMode = 0) const
    {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawer.DrawReportDiagram(QStringLiteral("Formula.Diagram"), &painter, kRect, paintMode);
        return image;
    }
    // What the frame of the rectangle holds for these points: where each one stands.
    static modDiagram::DiagramGeometry Geometry(const std::vector<modDiagram::DiagramPoint>& points)
    {
        return modDiagram::GeometryFor(QRect(QPoint(0, 10), QPoint(799, 589)), points);
    }
    static bool Dark(const QImage& image, QPointF at)
    {
        return qGray(image.pixel(qRound(at.x()), qRound(at.y()))) < 100;
    }

    const QRect kRect{QPoint(0, 0), QPoint(799, 599)};
    CompetitionFile file;
    CTaskResult calculator{FormulaIdentities::GAP};
};

TEST_F(PlacedDiagram, EachLaunchedPilotStandsAtItsDistanceAndScoreGoalFilled)
{
    Place({{"LO", 42.5, 612}, {"GOAL", 60, 1000}, {"ABS", 0, 0}, {"LO", 12, 150}, {"DNF", 0, 0}});
    const QImage image = Draw(calculator);
    const std::vector<modDiagram::DiagramPoint> launched{{42.5, 612, false}, {60, 1000, true}, {12, 150, false}};
    const modDiagram::DiagramGeometry g = Geometry(launched);
    EXPECT_EQ(g.distance.top, 60);
    EXPECT_EQ(g.distance.step, 20);
    EXPECT_EQ(g.score.top, 1000);
    EXPECT_EQ(g.score.step, 200);
    EXPECT_DOUBLE_EQ(g.At(launched[1]).x(), g.plot.right()) << "the farthest stands at the end of the scale";
    EXPECT_DOUBLE_EQ(g.At(launched[1]).y(), g.plot.top()) << "the best at its top";
    EXPECT_NEAR(g.At(launched[0]).x(), g.plot.left() + g.plot.width() * 42.5 / 60, 1e-9);
    EXPECT_NEAR(g.At(launched[2]).y(), g.plot.bottom() - g.plot.height() * 0.15, 1e-9);
    for (const modDiagram::DiagramPoint& p : launched) {
        const QPointF at = g.At(p);
        EXPECT_EQ(Dark(image, at), p.goal) << p.distance << " km: goal filled, landed out hollow";
        EXPECT_TRUE(Dark(image, at + QPointF(g.markRadius, 0)) || Dark(image, at + QPointF(g.markRadius - 1, 0)))
            << p.distance << " km: the mark's ring";
    }
    EXPECT_FALSE(Dark(image, g.plot.center() + QPointF(3, 3))) << "no mark where no pilot is";
}

TEST_F(PlacedDiagram, TheSameResultsGiveTheSamePictureOnEveryCall)
{
    Place({{"GOAL", 71.2, 980}, {"LO", 33, 420}, {"LO", 5.5, 61}});
    const QImage first = Draw(calculator);
    EXPECT_EQ(Draw(calculator), first);
    Place({{"GOAL", 71.2, 980}, {"LO", 33, 420}, {"LO", 50, 610}});
    EXPECT_NE(Draw(calculator), first) << "other results, another picture";
    // Binding to a task forgets the pilots placed before: its diagram is that of no pilots.
    calculator.Init(file.Task(file.AddTask()), QString(), QString());
    CTaskResult fresh(FormulaIdentities::GAP);
    EXPECT_EQ(Draw(calculator), Draw(fresh));
    EXPECT_NE(Draw(fresh), first);
}

TEST_F(PlacedDiagram, FourHundredPilotsGetSmallerMarksWithinTheScale)
{
    std::vector<Flown> field;
    for (int i = 0; i < 400; ++i)
        field.push_back({i % 8 == 0 ? "GOAL" : "LO", 101.0 - i * 0.25, 1000.0 - i * 2.3});
    Place(field);
    std::vector<modDiagram::DiagramPoint> points;
    for (const Flown& f : field)
        points.push_back({f.distance, f.score, QLatin1String(f.status) == QLatin1String("GOAL")});
    const modDiagram::DiagramGeometry many = Geometry(points);
    const modDiagram::DiagramGeometry few = Geometry({points.begin(), points.begin() + 3});
    EXPECT_LT(many.markRadius, few.markRadius);
    EXPECT_GT(many.markRadius, 1.5) << "still a mark, not a dot";
    EXPECT_EQ(many.distance.top, 125);
    EXPECT_EQ(many.score.top, 1000);
    const QImage image = Draw(calculator);
    for (size_t i = 0; i < points.size(); i += 8)
        EXPECT_TRUE(Dark(image, many.At(points[i]))) << "goal pilot " << i << " is not hidden by the others";
}

struct ScaleCase {
    double largest, top, step;
};

class DiagramScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(DiagramScale, RoundStepsUpToTheLargestValue)
{
    const modDiagram::Scale scale = modDiagram::ScaleFor(GetParam().largest);
    EXPECT_DOUBLE_EQ(scale.top, GetParam().top);
    EXPECT_DOUBLE_EQ(scale.step, GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiagramScale,
                         testing::Values(ScaleCase{0, 1, 0.2}, ScaleCase{60, 60, 20}, ScaleCase{1000, 1000, 200},
                                         ScaleCase{87.3, 100, 20}, ScaleCase{3.2, 4, 1}, ScaleCase{412, 500, 100},
                                         ScaleCase{0.04, 0.04, 0.01}, ScaleCase{110, 125, 25}));

TEST_F(GapDiagram, RectangleBeyondTheIntegerRangeOverflows)
{
    QImage small(10, 10, QImage::Format_RGB32);
    QPainter painter(&small);
    EXPECT_VB_ERROR(calculator.DrawReportDiagram(QStringLiteral("Formula.Diagram"), &painter,
                                                 QRect(QPoint(0, 2147483640), QPoint(10, 2147483646)), 1),
                    6);
}

} // namespace
