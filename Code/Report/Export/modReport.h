// The dictionaries an export fills from the competition file: the competition and report
// variables, and a record's fields. A field's key is the table word from its fourth character,
// ".", and the field's name from its fourth character ("rptResult" and "resSpeed" give
// "Result.Speed"); keys ("tasPk", "pilPk") are left out of the record dictionaries.
#pragma once

#include "CDictionary.h"

#include <CReport.h>

#include <Dao/Database.h>
#include <Dao/Recordset.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace VXExport::modReport {

// "Competition." and each field of rptCompetition but comSponsorGraphic, then
// "Competition.SponsorGraphic": the picture file's path as stored, or, given the page it is shown
// on, the file name of the page's own copy of it (the page's file name, "-" and the picture's, as
// a relative URL), the picture copied beside the file the page is written to so that the page and
// the picture are published together; empty when the picture file is gone.
// "Report.Title",
// "Report.Subtitle", "Report.Comment", "Report.Status"; the unit settings as "Report.UTMUnit",
// "Report.DistanceUnit", "Report.AltitudeUnit", "Report.GeoFormat".
CDictionary CompetitionVariables(const Dao::Database& database, const CReport& report,
                                 const QString& pictureTarget = QString());

// The word after the first blank-separated "FROM" of the text; "Unknown" when the text holds
// "FROM" but no such word; the whole text when it holds no "FROM" (a stored query's name).
QString TableWord(const QString& sql);

// Adds the fields of the query's first record; a query without rows adds nothing.
void AddQueryFields(const Dao::Database& database, const QString& sql, CDictionary& dictionary,
                    const QList<Automation::Variant>& params = {});

// The keys of a recordset's fields, worked out once for a loop over its records.
class RecordKeys {
public:
    RecordKeys(const Dao::Recordset& recordset, const QString& tableWord);
    // A new dictionary of the current record, with room for extra keys.
    CDictionary Fill(const Dao::Recordset& recordset, int extra = 4) const;
    void AddTo(const Dao::Recordset& recordset, CDictionary& dictionary) const;

private:
    QStringList m_keys;
    QList<int> m_fields;
};

// A new dictionary of the current record; an empty table word is derived from the recordset's
// name and handed back.
CDictionary RecordToDictionary(const Dao::Recordset& recordset, QString& tableWord);

// Miles for kilometres, Null staying Null.
Automation::Variant Miles(const Automation::Variant& kilometres);
// A task's "Task.Distance" made Null where the task has none to show (a length of 0, scores
// entered directly), as the printed lists show none and a template shows none for it
// ("<!VXIF:Task.Distance!=>"); then "Task.DistanceMiles" beside it, and "Task.ScoresEntered"
// ("1" for scores entered directly, else "0") by which a template says so as the printed lists do.
void AddTaskDistance(CDictionary& fields);

} // namespace VXExport::modReport
