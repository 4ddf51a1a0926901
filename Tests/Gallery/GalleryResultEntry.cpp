// The result entry form in the gallery: a pilot in goal of a GEO race with the times of the speed
// section and the formula's preview.
#include "Gallery.h"

#include <PilotResultForm.h>

#include <Automation/Variant.h>
#include <Dao/Database.h>
#include <Dao/Recordset.h>

namespace {

using Automation::Variant;

int32_t Last(const Dao::Database& db, const char* table, const char* key)
{
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(key), QLatin1String(table)),
                                         Dao::dbOpenSnapshot);
    const int32_t value = Automation::CLng(rs.Fields(0).Value());
    rs.Close();
    return value;
}

// A race of 31.4 km over four GEO turnpoints, its start open from 12:00 to 13:30, with a result
// for each of the sample's pilots: the first in goal, the second landed out after the first
// turnpoint with a 25 point penalty. Made once; returns the task's key.
int32_t Race(Gallery::Sample& s)
{
    static int32_t task = 0;
    if (task)
        return task;
    const Dao::Database& db = s.database.DatabaseObject();
    db.Execute(QStringLiteral("UPDATE tblCompetition SET comFormulaID = 1"));
    s.database.CompetitionObject()->Fields("comFormulaID")->setValue(Variant(int32_t(1)));
    const struct {
        const char* id;
        const char* name;
        double km;
    } course[] = {{"R01", "Fiesch West", 0}, {"R02", "Kühboden Ost", 10.2}, {"R03", "Ernen Dorf", 23.9}, {"R04", "Bellwald Süd", 31.4}};
    db.Execute(QStringLiteral("INSERT INTO tblTask (tasName, tasDate, tasTaskType, tasResultsType, tasStartType, "
                              "tasPositionType, tasSSOpen, tasSSClose, tasESClose, tasDistance, tasSSDistance, "
                              "tasNeedsComputing) VALUES ('Fiesch - Bellwald', 46210, 'RACE', 'COMPUTE', 'AIR', 'GEO', "
                              "0.5, 0.5625, 0.75, 31.4, 31.4, 0)"));
    task = Last(db, "tblTask", "tasPk");
    const int last = int(std::size(course)) - 1;
    for (int i = 0; i <= last; ++i) {
        db.Execute(QStringLiteral("INSERT INTO tblTurnpoint (trnID, trnName, trnPositionType, trnPositionLatitudeDecimal, "
                                  "trnPositionLatitudeDirection, trnPositionLongitudeDecimal, "
                                  "trnPositionLongitudeDirection, trnPositionAltitude, geoPk) "
                                  "VALUES (?1, ?2, 'GEO', ?3, 'N', 7.62, 'E', 1450, 243)"),
                   {Variant(course[i].id), Variant(course[i].name), Variant(46.1 + course[i].km / 111.195)});
        const Variant gate = i == 0 ? Variant("SS") : i == last ? Variant("ES") : Variant::Null();
        const QString number = i == 0 ? QStringLiteral("Start") : i == last ? QStringLiteral("Goal") : QString::number(i);
        db.Execute(QStringLiteral("INSERT INTO tblTaskTurnpoint (tasPk, trnPk, ttpNr, ttpNrText, ttpTimeGateType, "
                                  "ttpCircle) VALUES (?1, ?2, ?3, ?4, ?5, 0.4)"),
                   {Variant(task), Variant(Last(db, "tblTurnpoint", "trnPk")), Variant(int32_t(i)), Variant(number), gate});
    }
    db.Execute(QStringLiteral("INSERT INTO tblFormulaTask (tasPk, fotFormulaID, fotParameter) VALUES (?1, 1, '1;1;1;1;')"),
               {Variant(task)});
    db.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resStatus, resPenaltyType, resPenaltyValue, "
                              "resEstimated) SELECT pilPk, ?1, 'NYP', 0, 0, 0 FROM tblPilot"),
               {Variant(task)});
    db.Execute(QStringLiteral("UPDATE tblResult SET resStatus = 'GOAL', resTurnpointsReached = 3, resSSTime = 0.5, "
                              "resESTime = 0.5625, resDistance = 31.4 WHERE tasPk = ?1 AND pilPk = "
                              "(SELECT pilPk FROM tblPilot WHERE pilNumber = 1)"),
               {Variant(task)});
    db.Execute(QStringLiteral("UPDATE tblResult SET resStatus = 'LO', resTurnpointsReached = 1, resSSTime = 0.5, "
                              "resPositionType = 'GEO', resPositionLatitudeDecimal = 46.2552, "
                              "resPositionLatitudeDirection = 'N', resPositionLongitudeDecimal = 7.62, "
                              "resPositionLongitudeDirection = 'E', geoPk = 243, "
                              "resPenaltyValue = 25, resComment = 'Airspace' WHERE tasPk = ?1 AND pilPk = "
                              "(SELECT pilPk FROM tblPilot WHERE pilNumber = 2)"),
               {Variant(task)});
    return task;
}

std::unique_ptr<QWidget> ResultOf(Gallery::Sample& s, int pilotNumber)
{
    const int32_t task = Race(s);
    Dao::Recordset rs = s.database.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT resPk FROM tblResult JOIN tblPilot ON tblPilot.pilPk = tblResult.pilPk "
                       "WHERE tasPk = %1 AND pilNumber = %2")
            .arg(task)
            .arg(pilotNumber),
        Dao::dbOpenSnapshot);
    const int32_t key = Automation::CLng(rs.Fields(0).Value());
    rs.Close();
    auto form = std::make_unique<PilotResultForm>();
    form->setDatabase(&s.database);
    form->setMode(enumModeExisting);
    form->setTopic(QStringLiteral("Result"));
    form->setPrimaryKey(key);
    form->Load();
    return form;
}

const Gallery::Registration goal(QStringLiteral("PilotResultForm"), [](Gallery::Sample& s) { return ResultOf(s, 1); });

} // namespace
