// The export tests' competition (see ExportFixture.h).
#include "ExportFixture.h"

#include <CMain.h>
#include <modExportMain.h>

#include <QFile>

#include <stdexcept>

using Automation::Variant;
using RunsTest::Time;

namespace ExportTest {

QString ModuleFolder()
{
    static QTemporaryDir folder;
    static const bool prepared = [] {
        QFile::copy(QStringLiteral(VX_APP_DIR "/VXLang.eng"), folder.filePath(QStringLiteral("VXLang.eng")));
        VXExport::modExportMain::Main(folder.path());
        return true;
    }();
    (void)prepared;
    return folder.path();
}

ExportFixture::ExportFixture()
{
    ModuleFolder();
    Execute(QStringLiteral("UPDATE tblCompetition SET comName = 'Alpine Open', comLocation = ?1, "
                           "comDateFrom = 45000, comDateTo = 45006"),
            {Variant(QStringLiteral("Gr\u00fcnten"))});
}

void ExportFixture::BuildCompetition(int teamSize, bool perTask, int taskCount)
{
    Calculator().minimumDistance = 5;
    irl = AddNation(QStringLiteral("IRL"));
    ger = AddNation(QStringLiteral("GER"));
    const int32_t irlOrigin = AddOrigin(Variant::Null(), irl);
    const int32_t gerOrigin = AddOrigin(Variant(QStringLiteral("Bayern")), ger);
    // Start (SS) at 0/0, end of speed section at 10/0, goal at 20/0; window 12:00 to 13:00, close 17:00.
    const RunsTest::Fields race = {{"tasSSOpen", Time("12:00:00")}, {"tasSSClose", Time("13:00:00")},
                         {"tasESClose", Time("17:00:00")}, {"tasDate", Variant(Automation::Date{45001})}};
    for (int i = 0; i < taskCount; ++i)
        tasks.push_back(AddTask(QStringLiteral("RACE"), QStringLiteral("COMPUTE"), race));
    task1 = tasks.at(0);
    task2 = tasks.at(1);
    for (int32_t task : tasks) {
        AddPlaneTurnpoint(task, 0, 0, 0, "SS");
        AddPlaneTurnpoint(task, 1, 10, 0, "ES");
        AddPlaneTurnpoint(task, 2, 20, 0);
    }
    const auto pilot = [&](int number, const char* first, const QString& last, int32_t origin) {
        return AddPilot(last, {{"pilFirstName", Variant(QString::fromUtf8(first))},
                               {"pilNumber", Variant(int32_t(number))},
                               {"oriPk", Variant(origin)}});
    };
    oneill = pilot(1, "Pat", QStringLiteral("<b>O'Neill & \"Sons\"</b>"), irlOrigin);
    jaeger = pilot(2, "J\u00fcrgen", QStringLiteral("J\u00e4ger"), gerOrigin);
    smith = pilot(3, "Ann", QStringLiteral("Smith"), gerOrigin);
    brown = pilot(4, "Bob", QStringLiteral("Brown"), irlOrigin);
    absent = pilot(5, "Al", QStringLiteral("Absent"), gerOrigin);
    const auto goal = [&](int32_t who, int32_t task, const char* ss, const char* es) {
        SetResult(who, task, {{"resStatus", Variant("GOAL")}, {"resTurnpointsReached", Variant(int32_t(2))},
                              {"resSSTime", Time(ss)}, {"resESTime", Time(es)}});
    };
    const auto landed = [&](int32_t who, int32_t task, int reached, double easting) {
        SetResult(who, task, {{"resStatus", Variant("LO")}, {"resTurnpointsReached", Variant(int32_t(reached))},
                              {"resPositionType", Variant("SWG")}, {"resPositionEastings", Variant(easting)},
                              {"resPositionNorthings", Variant(0.0)}});
    };
    for (int32_t task : tasks) {
        goal(oneill, task, "12:10:00", "13:10:00");
        goal(jaeger, task, "12:30:00", "17:30:00"); // after the close: out of time
        landed(smith, task, 0, 2);                   // below the minimum distance of 5 km
        landed(brown, task, 0, 8);
        SetResult(absent, task, {{"resStatus", Variant("ABS")}});
    }
    SetResult(smith, task1, {{"resPenaltyValue", Variant(10.0)}, {"resPenaltyType", Variant(int32_t(0))},
                             {"resComment", Variant(QStringLiteral("Late <sign-out> & more"))}});
    SetResult(brown, task1, {{"resComment", Variant(QStringLiteral("Tree landing"))}});
    for (int32_t task : tasks)
        ScoreTask(task);
    QString tasks;
    if (teamSize < 0)
        ScoreCompetition(tasks);
    else if (perTask)
        modResult::ScoreTeamsPerTask(Services(), Db(), tasks, QString(), QStringLiteral("natPk"), teamSize, true,
                                     progress);
    else
        modResult::ScoreTeams(Services(), Db(), tasks, QString(), QStringLiteral("natPk"), teamSize, true, progress);
    progress.percents.clear();
}

std::shared_ptr<CReport> ExportFixture::Entry(const QString& content, const QString& parameter)
{
    auto entry = std::make_shared<CReport>();
    entry->setContent(content);
    entry->setParameter(parameter);
    entry->setTitle(QStringLiteral("Results"));
    entry->setComment(QStringLiteral("Provisional"));
    entry->setStatus(QStringLiteral("Approved"));
    entry->setFormulaID(FakeFormula::ID);
    return entry;
}

QString ExportFixture::Export(const std::shared_ptr<CReport>& entry, const QString& templatePath, const QString& target)
{
    const QString targetPath = target.startsWith(u'/') ? target : OutPath(target);
    VXExport::CMain exporter(ModuleFolder());
    exporter.ExportReport(Db().DatabaseObject(), m_formulas.Item(QString::number(FakeFormula::ID)), entry,
                          2, templatePath, targetPath, &progress);
    return ReadText(targetPath);
}

QString ExportFixture::ShippedTemplate(const QString& name) const
{
    return QStringLiteral(VX_EXPORT_TEMPLATES_DIR "/") + name;
}

QString ExportFixture::OutPath(const QString& name) const
{
    return m_out.filePath(name);
}

QString ExportFixture::ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing %1>").arg(path);
    return QString::fromUtf8(file.readAll());
}

void ExportFixture::WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(text.toUtf8());
}

QString ExportFixture::Golden(const QString& name, const QString& actual)
{
    const QString path = QStringLiteral(VX_TEST_DATA_DIR "/Golden/") + name;
    if (qEnvironmentVariable("VX_UPDATE_GOLDEN") == QLatin1String("1"))
        WriteText(path, actual);
    return ReadText(path);
}

} // namespace ExportTest
