// The competition window in the gallery: its summary panel, the pilot list, a task's results,
// and the summary of a catalogue file.
#include "Gallery.h"

#include "CompetitionMDIForm.h"
#include "modMain.h"

#include <Automation/Variant.h>
#include <Dao/Database.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using Automation::Variant;

QString Folder()
{
    static QTemporaryDir folder;
    return folder.path();
}

// A competition of the first installed formula with the sample's four pilots, three tasks and
// the first task's results; each picture's copy in a folder of its own, under the sample's name.
QString Competition(Gallery::Sample& sample, const QString& picture)
{
    QDir(Folder()).mkpath(picture);
    const QString path = Folder() + QLatin1Char('/') + picture + QLatin1Char('/') + QFileInfo(sample.competitionPath).fileName();
    QFile::remove(path);
    QFile::copy(sample.competitionPath, path);
    Dao::Database db = Dao::OpenDatabase(path);
    const int32_t formula = modMain::Formulas.Count() > 0 ? modMain::Formulas.Item(1)->FormulaID() : 0;
    db.Execute(QStringLiteral("UPDATE tblCompetition SET comFormulaID = ?1, comFAIClass = 3"), {Variant(formula)});
    const char* const tasks[] = {"Fiesch - Grimsel", "Eggishorn out and return", "Rhone valley race"};
    for (int i = 0; i < 3; ++i) {
        db.Execute(QStringLiteral("INSERT INTO tblTask (tasName, tasDate) VALUES (?1, ?2)"),
                   {Variant(QString::fromLatin1(tasks[i])), Variant(46174.0 + i)});
    }
    db.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk) SELECT pilPk, 1 FROM tblPilot"));
    db.Execute(QString::fromUtf8("UPDATE tblPilot SET pilLastName = CASE pilPk % 3 WHEN 0 THEN 'Üveges' WHEN 1 THEN 'Ördög' ELSE 'Čuk' END"));
    db.Close();
    return path;
}

std::unique_ptr<QWidget> Window(const QString& path, const QString& node)
{
    auto window = std::make_unique<CompetitionMDIForm>();
    window->resize(820, 460);
    window->SetDatabase(path);
    window->SelectNode(node);
    return window;
}

const Gallery::Registration summary(QStringLiteral("CompetitionMDIForm"), [](Gallery::Sample& s) {
    return Window(Competition(s, "summary"), "Competition");
});
const Gallery::Registration pilots(QStringLiteral("CompetitionMDIForm-pilots"), [](Gallery::Sample& s) {
    return Window(Competition(s, "pilots"), "Pilot");
});
const Gallery::Registration results(QStringLiteral("CompetitionMDIForm-results"), [](Gallery::Sample& s) {
    return Window(Competition(s, "results"), "Result1");
});
const Gallery::Registration catalog(QStringLiteral("CompetitionMDIForm-catalog"), [](Gallery::Sample&) {
    const QString path = Folder() + QStringLiteral("/Swiss Turnpoints.mdb");
    VXDatabase::CDatabase db;
    db.Create(path, modMain::TemplatesFolder, VXDatabase::enumFileCatalog);
    db.OpenDB();
    db.DatabaseObject().Execute(
        QStringLiteral("UPDATE tblCompetition SET comName = 'Swiss turnpoints', comMeetDirName = 'Maria Meier', "
                       "comDateFrom = 46100, comDateTo = 46170"));
    db.CloseDB();
    return Window(path, "Catalog");
});

} // namespace
