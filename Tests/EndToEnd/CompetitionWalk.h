// The steps of the walk through a competition, each through the program's windows, and the
// people, gliders, turnpoints and flights it enters.
#pragma once

#include "Driver.h"
#include "ModalScript.h"
#include "Program.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>

class CompetitionMDIForm;

namespace EndToEnd {

struct PilotEntry {
    QString lastName;
    QString firstName;
    int sex; // 0 male, 1 female
    QString nation; // three-letter code
    int glider;     // index into Gliders()
    int number;
};
struct GliderEntry {
    QString manufacturer;
    QString model;
};
struct TurnpointEntry {
    QString id;
    QString name;
    Dms latitude;
    Dms longitude;
    int altitude;
};
struct UtmTurnpointEntry {
    QString id;
    QString name;
    double eastings;
    double northings;
    int zone;
    int altitude;
};

const QList<PilotEntry>& CatalogPilots();
const QList<GliderEntry>& Gliders();
const QList<TurnpointEntry>& CatalogTurnpoints();

class CompetitionWalk : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Step 0: the options a meet director sets once.
    void SetOptions();
    // Step 1: the catalogue and the competition files.
    void MakeCatalog();
    void FillCatalog();
    void MakeCompetition();
    // Step 2: turnpoints, pilots and tasks of the competition.
    void EnterTurnpoints();
    void TakePilotsFromCatalog();
    void EnterTasks();
    // Step 3: results.
    void EnterResults();
    // Step 4: scoring, reports and exports.
    void ScoreAndReport();
    // Step 5: records exchanged with other files.
    // Pilots selected in the list, copied and pasted into a second file.
    void CopyPilotsIntoSecondFile();
    // The database export to XML; the document's pilots imported into a new file, and the whole
    // file converted into a new one through the document; the tables of each compared.
    void ExportAndImportXml();
    // A waypoint file of another program imported into the catalogue.
    void ImportWaypoints();
    // Closes the file's window through File Close.
    void CloseFile(CompetitionMDIForm* window);
    // Step 5: the other formulas.
    void ChangeFormulas();
    // Step 6: close with compaction and open again.
    void CloseCompactedAndReopen();

    // A bare file of the kind from the template, opened through File Open; its window.
    CompetitionMDIForm* NewFile(const QString& name, bool catalog);
    CompetitionMDIForm* OpenThroughFileDialog(const QString& path, bool formulaQuestion = false);
    // File > New with the answers queued for the chooser and the wizard's pages; the window
    // opened on the new file at path, or none.
    CompetitionMDIForm* RunNewCommand(const char* step, const QString& path);
    // The faults the modal script met since the last call, as one test failure.
    void ExpectNoFaults(const char* step);

    // The pilots of the competition (a subset of the catalogue's) by their catalogue index.
    static QList<int> CompetitionPilots();
    int32_t PilotKey(const PilotEntry& pilot);
    int32_t ResultKey(int32_t task, const PilotEntry& pilot);
    // Score Task on the task through the scoring dialog, the preview saved as PDF when a name
    // is given; the PDF's text.
    QString ScoreTask(int32_t task, const QString& pdfName = QString());
    // Score Competition through the scoring dialog, with teams by nation over the competition
    // (1), over each task (2) or none (0); the preview's PDF text.
    QString ScoreCompetition(int teams, const QString& pdfName);
    void ExpectPreview(const QString& pdf);
    // Whether the competition is scored by SAHPA, which cannot score a task of these pilots: none
    // of them has a licence grade.
    bool ScoredBySahpa() const;
    QString PdfText(const QString& pdf);
    // The HTML export of a task's or the competition's results; its text.
    QString ExportHtml(bool competition, int32_t task, const QString& fileName);
    // Each competition pilot's name, place and score in the report text as the file holds them.
    void ExpectReportMatchesFile(const QString& text, int32_t task, bool html);
    // Each team's place, name and score in the report text as the file holds them.
    void ExpectTeamsMatchFile(const QString& text);

    Program m_program;
    ModalScript m_script;
    QString m_catalogPath;
    QString m_competitionPath;
    CompetitionMDIForm* m_catalog = nullptr;
    CompetitionMDIForm* m_competition = nullptr;
    int32_t m_race = 0;
    int32_t m_free = 0;
    int32_t m_direct = 0;
};

} // namespace EndToEnd
