// Small rules the record handlers share: how a searched text and an empty value are taken, the
// key of the first row a statement yields, and the steps every save takes: find the row that
// holds the record's natural key, resolve a clash by the overwrite mode, open the row to write
// and save it. Internal to the data store.
#pragma once

#include "CRecordHandler.h"

#include <Automation/Variant.h>
#include <Dao/Database.h>

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace VXDatabase {

// A value as a search compares it: Empty stands for the empty text.
inline Automation::Variant SearchText(const Automation::Variant& value)
{
    return value.IsEmpty() ? Automation::Variant(QString()) : value;
}

// Null, Empty and the empty text all mean "no value" to the handlers.
inline bool IsBlank(const Automation::Variant& value)
{
    return value.IsNull() || value.IsEmpty() || (value.IsString() && value.StringValue().isEmpty());
}

// Every column of the row the recordset stands on, as an edit would write it while one is under
// way; none when it stands on no row.
QList<Automation::Variant> RowValues(const Dao::Recordset& rs);

// The first column of the first row of the statement, or Null when it yields no row.
Automation::Variant FirstKey(const Dao::Database& db, const QString& sql, const QList<Automation::Variant>& params);

// True when found, the key of a row holding the record's natural key, is another row than the
// record's own: any row for a new record; for a change, a row of another key (a record
// without a key clashes with none).
bool IsAnotherRow(const Automation::Variant& found, EnumUpdate mode, const Automation::Variant& own);

// The row a save writes: the record's own row (mode enumUpdateModify, key) or a new one
// (enumUpdateNew). A forced overwrite turns it into the row found, remembered as it was.
struct SaveTarget {
    SaveTarget(EnumUpdate saveMode, const Automation::Variant& saveKey) : mode(saveMode), key(saveKey) {}
    EnumUpdate mode;
    Automation::Variant key;
    bool forced = false;
    QList<Automation::Variant> before; // the overwritten row's values, read by OpenRowToSave
};

// How a save answers a clash with the row found: refused (enumOverwriteRaiseError), that row's
// key (enumOverwriteReturnPk), or, forced, the save writes into the row found: it keeps its key
// and everything that refers to it (a pilot's results, a turnpoint's courses, the pilots of a
// glider or an origin), and the record's values replace the stored ones. Only a new record is
// forced onto a row: a change onto another row's natural key is refused as under
// enumOverwriteRaiseError, since two records, each with what refers to it, cannot become one.
std::optional<HandlerResult> ResolveClash(EnumOverwriteMode lOverwriteMode, const Automation::Variant& found,
                                          SaveTarget& target);

// The row a save writes, ready to edit for a change (a key no row has fails with no current
// record: a change never appends), a new row for an add.
Dao::Recordset OpenRowToSave(const Dao::Database& db, const QString& table, const QString& keyName,
                             SaveTarget& target);
// A forced overwrite of a pilot or turnpoint writes a record from outside (a paste, a drag, the
// record saved over the one it is) into the row found: a column the record leaves blank, or whose text agrees with the
// stored one under the fold (a name in capitals, a person's ID with leading zeros), keeps the
// stored value; only a different value changes it. A form's save of the record itself is an
// edit, and may clear a field: this is for a forced overwrite only. Call on the row being
// written, after every column is set (SaveRow with the target does).
void KeepStoredWhereTheRecordAgrees(Dao::Recordset& rs, const QString& table, const SaveTarget& target);
// After the save of a forced overwrite: the tasks the row feeds are to be scored anew when the
// save changed it.
void MarkOverwritten(CDatabase& database, const QString& table, const QString& keyName, const SaveTarget& target);
// Saves the row being written, closes the recordset and answers the row's key (its first column).
HandlerResult SaveRow(Dao::Recordset& rs);
// The same for the row of a save: a forced overwrite keeps first what the record leaves blank or
// spells as stored (KeepStoredWhereTheRecordAgrees).
HandlerResult SaveRow(Dao::Recordset& rs, const QString& table, const SaveTarget& target);

// The origin a pilot or turnpoint record names, found or added through the origin handler: by
// its nation (key or three-letter code) and region, or by the region alone, as the origin of no
// nation that the waypoint import gives its turnpoints; Null when the record names none or its
// nation code is unknown.
Automation::Variant ResolveOrigin(CDatabase& database, const CDataObject& dobj);

// A competition's pilot holds the value of each of the competition's four attributes in a slot
// as well as in his attribute rows: the slots of the pilots follow their rows, and a slot whose
// attribute a pilot holds no value of stays. The tasks of a pilot whose slot changed are marked
// for scoring (another group, another team). Nothing in a catalogue, which names no attributes.
void SlotsFollowAttributeRows(CDatabase& database, const QSet<int32_t>& pilots);

// The incoming attribute rows (fields attName and avaValue) merged into the pilot's: each
// replaces his stored value of the same attribute or is added, and his values of the other
// attributes stay. The values are found in this file by attribute name and text, or added.
void MergePilotAttributes(CDatabase& database, int32_t pilot, const CDataObjectCollection& incoming);

} // namespace VXDatabase
