// The shipped result layouts printed to PDF and read back as a director reads them: the
// sponsor, its picture and the meet director on every page, the statistics page under its
// labels with rounded values, the rule for competitions of more tasks than columns, and the
// names the preview and its PDF carry.
#include "ReportFixture.h"

#include <FormulaPlugins.h>
#include <modResult.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>

using Automation::Variant;
using ReportTest::ReportFixture;

namespace {

class PrintedLists : public ReportFixture {
protected:
    QString Print(const QString& content, const QString& layout, const QString& parameter, const QString& pdfName)
    {
        reportsFolder = shippedReports;
        const QString pdf = reports.filePath(pdfName);
        windows->pdfFile = pdf;
        Run(Entry(content, layout, parameter), enumViewPrint);
        return pdf;
    }
    QString TaskResult(const QString& pdfName)
    {
        return Print(QStringLiteral("TaskResult"), QStringLiteral("TaskResultGAP.lay"),
                     QStringLiteral("TaskList=%1;PilotFilter=;").arg(tasks[0]), pdfName);
    }
    QString CompetitionResult(const QString& pdfName)
    {
        return Print(QStringLiteral("CompetitionResult"), QStringLiteral("CompetitionResult.lay"),
                     QStringLiteral("TaskList=;PilotFilter=;Team=natPk,2,2"), pdfName);
    }
    // The number of pictures on each page of the PDF.
    std::vector<int> PicturesPerPage(const QString& pdf) const
    {
        std::vector<int> pictures(static_cast<size_t>(PdfPages(pdf).size()), 0);
        const QStringList lines =
            QString::fromUtf8(KitTest::RunPoppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}))
                .split(u'\n');
        for (const QString& line : lines.mid(2)) {
            const int page = line.simplified().section(u' ', 0, 0).toInt();
            if (page >= 1 && page <= static_cast<int>(pictures.size()))
                ++pictures[static_cast<size_t>(page - 1)];
        }
        return pictures;
    }
    void ScoreTeams()
    {
        QString taskFilter;
        RunsTest::RecordingProgress progress;
        modResult::ScoreTeams(Services(), Db(), taskFilter, QString(), "natPk", 2, true, progress);
    }
    // One more race, flown by every pilot.
    void AddRace()
    {
        tasks.push_back(Race({{"GOAL", {}, "12:00:00", "13:10:00"},
                              {"LO", 40.0, "12:00:00", nullptr},
                              {"GOAL", {}, "12:05:00", "13:40:00"},
                              {"LO", 25.0, "12:00:00", nullptr},
                              {"LO", 12.0, "12:00:00", nullptr},
                              {"LO", 2.0, nullptr, nullptr},
                              {"DNF", {}, nullptr, nullptr},
                              {"ABS", {}, nullptr, nullptr}}));
    }
    // A copy of the PDF to look at page by page, when asked for.
    static void Keep(const QString& pdf, const char* name)
    {
        if (const QString folder = qEnvironmentVariable("VX_KEEP_PDF_FOLDER"); !folder.isEmpty()) {
            QFile::remove(folder + u'/' + QLatin1String(name));
            QFile::copy(pdf, folder + u'/' + QLatin1String(name));
        }
    }
    void SetUp() override
    {
        ReportFixture::SetUp();
        if (KitTest::Poppler("pdftotext").isEmpty() || KitTest::Poppler("pdfimages").isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }
};

TEST_F(PrintedLists, SponsorPictureAndMeetDirectorStandOnEveryPage)
{
    QImage picture(120, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString file = reports.filePath("sponsor.png");
    ASSERT_TRUE(picture.save(file));
    Execute(QStringLiteral("UPDATE tblCompetition SET comSponsor = 'Alpine Bank', comSponsorGraphic = ?1, "
                           "comMeetDirName = 'Hans Meier'"),
            {Variant(file)});
    ScoreTeams();
    for (const bool competition : {false, true}) {
        SCOPED_TRACE(competition ? "competition result" : "task result");
        const QString pdf = competition ? CompetitionResult("with.pdf") : TaskResult("with.pdf");
        Keep(pdf, competition ? "CompetitionResult-sponsor.pdf" : "TaskResultGAP-sponsor.pdf");
        const QStringList pages = PdfPages(pdf);
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_TRUE(pages[0].contains("Alpine Bank")) << pages[0].toStdString();
        for (const QString& page : pages)
            EXPECT_TRUE(page.contains("Meet director: Hans Meier")) << page.toStdString();
        // The sponsor's picture beside the program's logo.
        for (const int count : PicturesPerPage(pdf))
            EXPECT_EQ(count, 2);
    }

    Execute(QStringLiteral("UPDATE tblCompetition SET comSponsor = NULL, comSponsorGraphic = NULL, comMeetDirName = ''"));
    const QString pdf = TaskResult("without.pdf");
    const QStringList pages = PdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_FALSE(pages[0].contains("Meet director"));
    for (const int count : PicturesPerPage(pdf))
        EXPECT_EQ(count, 1) << "the logo alone";
}

TEST_F(PrintedLists, TheStatisticsPageGivesLabelledValuesRoundedByKind)
{
    const QStringList pages = PdfPages(TaskResult("statistics.pdf"));
    const auto statistics = std::find_if(pages.begin(), pages.end(),
                                         [](const QString& page) { return page.contains("Task statistics"); });
    ASSERT_NE(statistics, pages.end());
    const QString page = statistics->simplified();
    for (const char* group : {"Task", "Validities", "Available points", "Best pilots"})
        EXPECT_TRUE(page.contains(QLatin1String(group))) << group;
    struct Value {
        const char* label;
        const char* pattern; // what stands after it
    };
    for (const Value& v : {Value{"Pilots in the task", "8"}, Value{"Pilots in goal", "2"}, Value{"Pilots absent", "\\d+"},
                           Value{"Minimum distance", "\\d+\\.\\d km"}, Value{"Best distance", "\\d+\\.\\d km"},
                           Value{"Distance validity", "[01]\\.\\d{3}"}, Value{"Day quality", "[01]\\.\\d{3}"},
                           Value{"Available points in all", "\\d+"}, Value{"Top speed", "\\d+\\.\\d\\d km/h"},
                           Value{"Fastest time", "\\d\\d:\\d\\d:\\d\\d"}, Value{"Pilot with the top speed", "F\\d P\\d"},
                           Value{"Arrival bonus scored", "(yes|no)"}}) {
        const QRegularExpression expected(QStringLiteral("%1 %2( |$)")
                                              .arg(QRegularExpression::escape(QLatin1String(v.label)),
                                                   QLatin1String(v.pattern)));
        EXPECT_TRUE(expected.match(page).hasMatch()) << v.label << " in " << page.toStdString();
    }
    // No key names of the formula, and no number with more decimals than its kind has.
    for (const char* key : {"CDistance", "PilotsTotal", "MinimumDistanceMiles", "TaskWeight"})
        EXPECT_FALSE(page.contains(QLatin1String(key))) << key;
    EXPECT_FALSE(QRegularExpression(QStringLiteral("(?<![\\d.])\\d+\\.\\d{4,}(?![\\d.])")).match(page).hasMatch()) << page.toStdString();
}

TEST_F(PrintedLists, TwelveTasksWithTeamsShowEveryTaskAndMoreSayWhichHaveAColumn)
{
    while (tasks.size() < 12)
        AddRace();
    ScoreAll();
    ScoreTeams();
    const QString twelve = CompetitionResult("twelve.pdf");
    Keep(twelve, "CompetitionResult-12tasks-teams.pdf");
    QStringList pages = PdfPages(twelve);
    ASSERT_FALSE(pages.isEmpty());
    QString all = pages.join(u'\n');
    EXPECT_TRUE(QRegularExpression(QStringLiteral("T1 +T2 +T3 .*T11 +T12 +Total")).match(all).hasMatch())
        << all.toStdString();
    EXPECT_TRUE(all.contains("Race 12"));
    EXPECT_FALSE(all.contains("Only the last 15 tasks"));

    while (tasks.size() < 16)
        AddRace();
    ScoreAll();
    ScoreTeams();
    all = PdfPages(CompetitionResult("sixteen.pdf")).join(u'\n');
    EXPECT_TRUE(QRegularExpression(QStringLiteral("T2 +T3 .*T16 +Total")).match(all).hasMatch()) << all.toStdString();
    EXPECT_TRUE(all.contains("Only the last 15 tasks have a column; the totals count every task.")) << all.toStdString();
}

// What a pilot checks his score by, in every formula's task list and in both units: the points
// of each part beside the total, his start and end of speed section, the penalty with its unit
// and the points it took off; and what the list is: its formula, its pilot filter, its pages.
TEST_F(PrintedLists, EveryTaskListShowsThePointsTheFormulaTheFilterAndItsPages)
{
    SetResult(pilots[2], tasks[0], {{"resPenaltyType", Variant(int32_t(0))}});
    SetResult(pilots[4], tasks[0], {{"resPenaltyValue", Variant(20.0)}, {"resPenaltyType", Variant(int32_t(1))}});
    // Scored again, as the result dialog scores a task before its list.
    Execute(QStringLiteral("UPDATE tblTask SET tasNeedsComputing = -1 WHERE tasPk = ?1"), {Variant(tasks[0])});
    ScoreTask(tasks[0]);
    main.Settings()->setPath(reports.path());
    const auto stored = [this](int pilot, const char* column) {
        const Variant value = ResultValue(pilots[static_cast<size_t>(pilot)], tasks[0], QLatin1String(column));
        return value.IsNull() || value.IsEmpty() ? 0.0 : Automation::CDbl(value);
    };
    const auto points = [&stored](int pilot, const char* column) {
        return QString::number(stored(pilot, column), 'f', 1);
    };
    struct Case {
        const char* layout;
        int unit;
    };
    // The layouts whose statistics the GAP calculator of this competition fills (the SAHPA layout
    // asks for its own formula's fields).
    for (const Case& c : {Case{"TaskResultGAP.lay", 0}, Case{"TaskResultGAP.lay", 1}, Case{"TaskResultPWC.lay", 0},
                          Case{"TaskResultGAPDHV.lay", 1}, Case{"TaskResultOzGap.lay", 1}}) {
        SCOPED_TRACE(std::string(c.layout) + (c.unit ? " in miles" : " in km"));
        main.Settings()->SetDistanceUnit(c.unit);
        reportsFolder = shippedReports;
        windows->pdfFile = reports.filePath("points.pdf");
        auto entry = Entry(QStringLiteral("TaskResult"), QLatin1String(c.layout),
                           QStringLiteral("TaskList=%1;PilotFilter=natPk=%2;").arg(tasks[0]).arg(ger));
        entry->setFormulaText(QStringLiteral("GAP 2002"));
        entry->setFilterText(QStringLiteral("Filter: Nation: GER (Score: All pilots)"));
        Run(entry, enumViewPrint);
        Keep(windows->pdfFile, c.unit ? "TaskResult-points-miles.pdf" : "TaskResult-points.pdf");
        const QStringList pages = PdfPages(windows->pdfFile);
        ASSERT_GE(pages.size(), 3);
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())))
                << pages[i].toStdString();
        const QString first = pages[0].simplified();
        EXPECT_TRUE(first.contains("Formula: GAP 2002")) << first.toStdString();
        EXPECT_TRUE(first.contains("Filter: Nation: GER (Score: All pilots)")) << first.toStdString();
        EXPECT_TRUE(first.contains("Race to goal")) << "the task type's text, not its code";
        EXPECT_FALSE(first.contains("RACE"));
        const QString unit = QLatin1String(c.unit ? "mi" : "km");
        EXPECT_TRUE(first.contains(QStringLiteral("Status %1 Start ES %1/h Dist.P Spd.P Dep.P Arr.P Total").arg(unit)))
            << first.toStdString();
        // Pilot 1 reached goal, pilot 5 landed out with a start time; the French are filtered out.
        for (const int pilot : {0, 4}) {
            const QString line = QStringLiteral("F%1 P%1 ").arg(pilot + 1);
            const qsizetype at = first.indexOf(line);
            ASSERT_GE(at, 0) << line.toStdString();
            const QString rest = first.mid(at, first.indexOf(u'\n', at) < 0 ? -1 : 200);
            const QString times = pilot == 0 ? QStringLiteral("12:00:00 13:10:00 ") : QStringLiteral("12:00:00 ");
            EXPECT_TRUE(rest.contains(times)) << rest.toStdString();
            const QString expected = points(pilot, "resDistanceScore") + u' ' + points(pilot, "resSpeedScore") + u' '
                                     + points(pilot, "resDepartureScore") + u' ' + points(pilot, "resArrivalScore") + u' '
                                     + QString::number(qRound(stored(pilot, "resScore")));
            EXPECT_TRUE(rest.contains(expected)) << expected.toStdString() << " not in " << rest.toStdString();
        }
        EXPECT_FALSE(first.contains("F2 P2"));
        const auto penalties = std::find_if(pages.begin(), pages.end(),
                                            [](const QString& page) { return page.contains("Penalties"); });
        ASSERT_NE(penalties, pages.end());
        const QString page = penalties->simplified();
        const auto off = [&stored](int pilot) { return QString::number(qRound(stored(pilot, "resPenaltyValueAbsolute"))); };
        EXPECT_TRUE(page.contains(QStringLiteral("Penalty Points off")));
        EXPECT_TRUE(page.contains(QStringLiteral("F3 P3 50.0 % ") + off(2))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("F5 P5 20.0 points 20"))) << page.toStdString();
        EXPECT_EQ(off(4), "20");
    }
    main.Settings()->SetDistanceUnit(0);
}

// The competition list names its formula and filter and numbers its pages; the photo sheet
// names its task and numbers its pages; the turnpoint list pairs each head with its value.
TEST_F(PrintedLists, TheOtherListsSayWhatTheyAreAndNumberTheirPages)
{
    auto competition = Entry(QStringLiteral("CompetitionResult"), QStringLiteral("CompetitionResult.lay"),
                             QStringLiteral("TaskList=;PilotFilter=pilSex=2;Team=,0,2"));
    competition->setFormulaText(QStringLiteral("OzGap 2000"));
    competition->setFilterText(QStringLiteral("Filter: Sex: Female (Score: Filtered group)"));
    reportsFolder = shippedReports;
    windows->pdfFile = reports.filePath("competition.pdf");
    Run(competition, enumViewPrint);
    QStringList pages = PdfPages(windows->pdfFile);
    ASSERT_EQ(pages.size(), 1);
    QString page = pages[0].simplified();
    for (const char* text : {"Formula: OzGap 2000", "Filter: Sex: Female (Score: Filtered group)", "Page 1 of 1",
                             "Race to goal"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text << " not in " << page.toStdString();

    windows->pdfFile = reports.filePath("photo.pdf");
    Run(Entry(QStringLiteral("Photo"), QStringLiteral("PhotoCheck.lay"), QStringLiteral("TaskList=%1;").arg(tasks[1])),
        enumViewPrint);
    pages = PdfPages(windows->pdfFile);
    ASSERT_EQ(pages.size(), 1);
    page = pages[0].simplified();
    EXPECT_TRUE(page.contains("Photo check sheet Race 2, 11.12.2025")) << page.toStdString();
    EXPECT_TRUE(page.contains("Page 1 of 1"));

    windows->pdfFile = reports.filePath("turnpoints.pdf");
    Run(Entry(QStringLiteral("Simple"), QStringLiteral("TurnpointList.lay"),
              QStringLiteral("SELECT * FROM rptTurnpoint ORDER BY trnID")),
        enumViewPrint);
    pages = PdfPages(windows->pdfFile);
    ASSERT_FALSE(pages.isEmpty());
    page = pages[0].simplified();
    EXPECT_TRUE(page.contains("Latitude / North Longitude / East Alt. (m)")) << page.toStdString();
    // The grid points lie at northing 5200 and eastings from 420.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("UTM 5200\\.000 4[2-8]0\\.000")).match(page).hasMatch())
        << page.toStdString();
    EXPECT_TRUE(page.contains("Page 1 of 1"));
}

TEST_F(PrintedLists, ThePreviewAndItsPdfAreNamedAfterTheCompetitionAndTheTask)
{
    reportsFolder = shippedReports;
    Run(Entry(QStringLiteral("TaskResult"), QStringLiteral("TaskResultGAP.lay"),
              QStringLiteral("TaskList=%1;PilotFilter=;").arg(tasks[0])));
    EXPECT_EQ(windows->previewTitle, "Alpine Open - Race 1 - Results");
    auto entry = Entry(QStringLiteral("CompetitionResult"), QStringLiteral("CompetitionResult.lay"),
                       QStringLiteral("TaskList=;PilotFilter=;Team=,0,2"));
    entry->setTitle(QString());
    Run(entry);
    EXPECT_EQ(windows->previewTitle, "Alpine Open - Test report") << "the catalogue's name without a title";

    const QString pdf = Print(QStringLiteral("TaskResult"), QStringLiteral("TaskResultGAP.lay"),
                              QStringLiteral("TaskList=%1;PilotFilter=;").arg(tasks[1]), "named.pdf");
    const QString info = QString::fromUtf8(KitTest::RunPoppler(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +Alpine Open - Race 2 - Results"))))
        << info.toStdString();
}

} // namespace
