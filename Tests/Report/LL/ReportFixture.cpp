// The report tests' competition (see ReportFixture.h).
#include "ReportFixture.h"

#include <FormulaPlugins.h>
#include <ScratchFormulaFolder.h>
#include <modLLTools.h>

#include <QDir>
#include <QFile>
#include <QProcess>

using Automation::Variant;
using RunsTest::Fields;
using RunsTest::Time;

namespace ReportTest {

namespace {

const FormulaCollection& LoadedFormulas()
{
    return TestFormulaFolder().formulas;
}

} // namespace

void ReportFixture::SetUp()
{
    if (!LoadedFormulas().Exists(QStringLiteral("1")))
        GTEST_SKIP() << "the GAP formula is not built";
    gap = LoadedFormulas().Item(QStringLiteral("1"));
    formula = gap;
    m_formulas.Add(gap, QStringLiteral("1"));
    UseFormula(1);
    // Settings of its own: those beside the plug-in are shared by every test program running
    // beside this one, and a unit one of them changed between two prints would be no fault of the
    // list.
    main.Settings()->setPath(reports.path());
    Execute(QStringLiteral("UPDATE tblCompetition SET comName = 'Alpine Open', comLocation = 'Greifenburg', "
                           "comDateFrom = 46000, comDateTo = 46006"));
    ger = AddNation(QStringLiteral("GER"));
    fra = AddNation(QStringLiteral("FRA"));
    gerOrigin = AddOrigin(Variant(QStringLiteral("Bavaria")), ger);
    fraOrigin = AddOrigin(Variant(QStringLiteral("Savoie")), fra);
    Execute(QStringLiteral("INSERT INTO tblGlider (gliName, gliFAIClass) VALUES ('Wing', 3), ('Kite', 1)"));
    const int32_t blue = AddAttributeValue(QStringLiteral("Blue"));
    for (int i = 0; i < 8; ++i) {
        pilots.push_back(AddPilot(QStringLiteral("P%1").arg(i + 1),
                                  {{"pilNumber", Variant(int32_t(i + 1))},
                                   {"pilFirstName", Variant(QStringLiteral("F%1").arg(i + 1))},
                                   {"oriPk", Variant(i % 2 ? fraOrigin : gerOrigin)},
                                   {"pilSex", Variant(int32_t(i < 3 ? 2 : 1))},
                                   {"gliPk", Variant(int32_t(i < 5 ? 1 : 2))},
                                   {"avaPk1", i < 2 ? Variant(blue) : Variant::Null()},
                                   {"avaPk2", i == 7 ? Variant(blue) : Variant::Null()},
                                   {"avaPk3", i == 6 ? Variant(blue) : Variant::Null()},
                                   {"avaPk4", i == 5 ? Variant(blue) : Variant::Null()}}));
    }
    tasks.push_back(Race({{"GOAL", {}, "12:00:00", "13:10:00"},
                          {"GOAL", {}, "12:05:00", "13:40:00"},
                          {"LO", 40.0, "12:00:00", nullptr},
                          {"LO", 25.0, "12:00:00", nullptr},
                          {"LO", 12.0, "12:00:00", nullptr},
                          {"LO", 2.0, nullptr, nullptr},
                          {"DNF", {}, nullptr, nullptr},
                          {"ABS", {}, nullptr, nullptr}}));
    SetResult(pilots[2], tasks[0], {{"resPenaltyValue", Variant(50.0)}, {"resComment", Variant("Airspace")}});
    SetResult(pilots[4], tasks[0], {{"resComment", Variant("Landed by the road")}});
    tasks.push_back(Race({{"LO", 30.0, "12:00:00", nullptr},
                          {"LO", 45.0, "12:00:00", nullptr},
                          {"GOAL", {}, "12:00:00", "13:30:00"},
                          {"LO", 10.0, "12:00:00", nullptr},
                          {"GOAL", {}, "12:10:00", "13:20:00"},
                          {"LO", 20.0, nullptr, nullptr},
                          {"LO", 5.0, nullptr, nullptr},
                          {"DNF", {}, nullptr, nullptr}}));
    ScoreAll();

    ASSERT_TRUE(reports.isValid());
    reportsFolder = reports.path();
    modLLTools::SetKitWindows(windows);
    main.Init(reports.path(), QStringLiteral("(c) Test Club"));
}

void ReportFixture::TearDown()
{
    modLLTools::SetKitWindows(nullptr);
}

bool ReportFixture::UseLoadedFormula(int32_t formulaID)
{
    const QString key = QString::number(formulaID);
    if (!LoadedFormulas().Exists(key))
        return false;
    formula = LoadedFormulas().Item(key);
    if (!m_formulas.Exists(key))
        m_formulas.Add(formula, key);
    UseFormula(formulaID);
    return true;
}

void ReportFixture::ScoreAll()
{
    for (int32_t task : tasks)
        ScoreTask(task);
    ScoreCompetition();
}

int32_t ReportFixture::Race(const std::vector<Flight>& flights)
{
    const int32_t task = AddTask(QStringLiteral("RACE"), QStringLiteral("COMPUTE"),
                                 {{"tasSSOpen", Time("12:00:00")}, {"tasSSClose", Time("13:00:00")},
                                  {"tasName", Variant(QStringLiteral("Race %1").arg(tasks.size() + 1))},
                                  {"tasDate", Variant(Automation::Date{46001.0 + double(tasks.size())})}});
    const auto utm = [](double easting) {
        return Fields{{"trnPositionType", Variant("UTM")},
                      {"trnPositionEastings", Variant(easting)},
                      {"trnPositionNorthings", Variant(5200.0)},
                      {"trnPositionMapZone", Variant(int16_t(32))}};
    };
    AddTurnpoint(task, 0, utm(420), "SS", 0.4);
    AddTurnpoint(task, 1, utm(450));
    AddTurnpoint(task, 2, utm(480), "ES");
    Execute(QStringLiteral("UPDATE tblTaskTurnpoint SET ttpNrText = ttpNr WHERE tasPk = ?1"), {Variant(task)});
    for (size_t i = 0; i < flights.size(); ++i) {
        const Flight& f = flights[i];
        Fields fields{{"resStatus", Variant(QString::fromLatin1(f.status))},
                      {"resSSTime", f.ss ? Time(f.ss) : Variant::Null()},
                      {"resESTime", f.es ? Time(f.es) : Variant::Null()}};
        if (f.kilometres) {
            fields.append({"resTurnpointsReached", Variant(int32_t(*f.kilometres >= 30 ? 1 : 0))});
            fields.append({"resPositionType", Variant("UTM")});
            fields.append({"resPositionEastings", Variant(420 + *f.kilometres)});
            fields.append({"resPositionNorthings", Variant(5200.0)});
            fields.append({"resPositionMapZone", Variant(int16_t(32))});
        } else if (QLatin1String(f.status) == QLatin1String("GOAL")) {
            fields.append({"resTurnpointsReached", Variant(int32_t(2))});
        }
        SetResult(pilots[i], task, fields);
    }
    return task;
}

std::shared_ptr<CReport> ReportFixture::Entry(const QString& content, const QString& file, const QString& parameter)
{
    auto entry = std::make_shared<CReport>();
    entry->setName(QStringLiteral("Test report"));
    entry->setContent(content);
    entry->setFile(file);
    entry->setParameter(parameter);
    entry->setTitle(QStringLiteral("Results"));
    entry->setStatus(QStringLiteral("Official"));
    return entry;
}

void ReportFixture::Run(const std::shared_ptr<CReport>& entry, enumViewModus mode)
{
    main.DoReport(std::make_shared<Dao::Database>(Db().DatabaseObject()), formula, entry, reportsFolder, mode, nullptr);
}

int32_t ReportFixture::Failure(const std::shared_ptr<CReport>& entry, enumViewModus mode, QString* description)
{
    try {
        Run(entry, mode);
    } catch (const Automation::Error& error) {
        if (description)
            *description = error.Description();
        EXPECT_EQ(error.Source(), "VXLLReport.CReportMain.DoReport");
        return error.Number();
    }
    return 0;
}

QString ReportFixture::Layout(const QString& name, const QString& body, const QString& page)
{
    KitTest::WriteLayout(reports, body, page, name);
    return name;
}

std::vector<QStringList> ReportFixture::TableTexts(const QString& table) const
{
    std::vector<QStringList> pages;
    for (const ReportKit::RecordedPage& page : windows->previewPages)
        pages.push_back(page.Texts(table));
    return pages;
}

QStringList ReportFixture::PdfPages(const QString& path) const
{
    QStringList pages;
    const QString info = QString::fromUtf8(KitTest::RunPoppler(QStringLiteral("pdfinfo"), {path}));
    const int count = info.section(QStringLiteral("Pages:"), 1).trimmed().section(QLatin1Char('\n'), 0, 0).toInt();
    for (int i = 1; i <= count; ++i)
        pages << QString::fromUtf8(KitTest::RunPoppler(
                     QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(i),
                                                   QStringLiteral("-l"), QString::number(i), path, QStringLiteral("-")}));
    return pages;
}

} // namespace ReportTest
