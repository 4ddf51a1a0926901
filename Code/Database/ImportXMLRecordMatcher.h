// Which record of the file each row of a document is, for the writer of one table's rows
// (ImportXMLTableWriter.cpp): the same-record search by the tables' natural keys (NaturalKey.h),
// the holders of the values that name one record (a start number, a global ID, a turnpoint ID),
// and the rules judged on the file as the whole document leaves it.
#pragma once

#include "ImportXMLParts.h"
#include "NaturalKey.h"

#include <Dao/Database.h>

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QVarLengthArray>

#include <map>
#include <optional>
#include <vector>

namespace VXDatabase::modImportXML::detail {

struct Column {
    Dao::Field field;
    int type = 0;
};

// The file's rows of one table as the import reads and writes them: one recordset, the bookmark
// of each key read, the columns by name as written. Of a table whose records have names the
// file keeps search keys of, only the rows a row of the document may be are read (RecordMatcher::
// ReadRows), so that a list of a few pilots costs alike in a file of a thousand or of ten thousand.
struct TableRows {
    QString table;
    QString keyName;
    Dao::Recordset rs;
    QHash<int32_t, Dao::Bookmark> rows;
    // The document's keys the file holds rows under that were not read: those of rows matched by
    // their names, under which the file's row counts only as a key taken.
    QSet<int32_t> unread;
    int32_t highestKey = 0; // of every row of the file, read or not
    std::map<QString, Column> columns; // stable for the shapes that point into it

    Column& ColumnOf(const QString& name);
    // True when the file holds a row under key, read or not.
    bool Holds(int32_t key) const { return rows.contains(key) || unread.contains(key); }
    // The recordset stands on the row under key.
    void StandOn(int32_t key) { rs.setBookmark(rows.value(key)); }
    // How a message names the record the recordset stands on.
    QString NameOfRow() const;
};

// The attribute's text as the column's value. The document cannot tell an empty text from
// Null, and writes every Null it does not leave out as the empty text, so the empty text
// comes back as Null. Plain decimals are read here; every other text is converted by the
// field as any text assigned to a column.
void SetText(Column& column, QStringView text);

// The table a column refers to, when that table is matched by identity: the document's key is
// written as the key the file took that row under. None for any other column.
const char* ReferredTable(const QString& table, const QString& column);

// This file's origin for the document's origin key; Null where the file has none for it.
Automation::Variant MatchedOrigin(const QHash<int32_t, Automation::Variant>& origins, QStringView text);

// How a message names the record a row of the document holds.
QString NameInDocument(const QString& table, const XMLNode& row);

// How a director is told which row of the document a message speaks of: its place among the
// table's rows (the program's own documents are one line), its line and the name it gives.
QString RowInWords(const QString& table, size_t ordinal, const XMLNode& row);

// A condition the rows meet whose column holds any of the values, bound as one array appended to
// bound, so that one statement is one for thousands of values.
QString AnyOf(const QString& column, const QJsonArray& values, QList<Automation::Variant>& bound);

// How the import reads a table of names: by cost (every row of a table that holds no more rows than
// the document gives, else only the rows the document's rows may be), every row, or only those.
// The readings must decide every row alike, which the tests compare; the program reads by cost.
// Returns the reading before.
enum class TableReading { ByCost, EveryRow, RowsOfDocument };
TableReading ReadTables(TableReading reading);

class RecordMatcher {
public:
    // origins: the file's origin for each origin key of the document, when the rows' origin
    // keys are read through it; maps: the keys the file took the rows of other tables under;
    // own: this very file wrote the document in its own history (OwnDocuments.h), so a row is the
    // record of its key where the file did not give the key again since; none for another's.
    // choices: how a row two records fit alike is treated (asked, left or refused).
    RecordMatcher(const Dao::Database& db, TableRows& file, const QHash<int32_t, Automation::Variant>* origins,
                  const KeyMaps& maps, const OwnDocument* own, RowChoices& choices);

    // True for a table whose rows are found by their natural key; the others by their key.
    bool MatchesByIdentity() const { return m_identity != nullptr; }

    // Opens the file's rows the document's rows may be and reads their bookmarks, identities and
    // held values: of a table matched by names the file keeps search keys of, the rows of the
    // document's names, holding a value it gives in a held column, and under the keys of rows
    // read by their keys (the file's own document, a row of only its key and values); of any
    // other table, every row. The document's other keys the file holds are noted unread.
    void ReadRows(const std::vector<const XMLNode*>& rows);

    // The file's row of the record each row of the document holds (none: new to the file), which
    // no other row of the document takes; refuses two rows of one pilot or place.
    std::vector<std::optional<int32_t>> SameRecords(const std::vector<const XMLNode*>& rows);

    // The file's result of the pilot and task a result row of the document gives, as the file took
    // them (a pilot of another key in the file is his results' pilot); a row that gives neither is
    // the result under its key. None: the file holds no result of the pair, which the row adds.
    std::optional<int32_t> SameResult(const XMLNode& row, int32_t key);

    // True when SameRecords took the row at index as the record of its key in this file's own
    // document; any other row matched to a record of the file comes from outside.
    bool TakenAsOwn(size_t index) const { return m_ownRows.contains(index); }

    // True when SameRecords left the row at index: two records fit it alike and no one chose.
    bool Left(size_t index) const { return m_left.contains(index); }

    // The row of the document at index wrote the file's row under key: its held values now stand.
    void Written(int32_t key, size_t index);

    // Refuses a value that two records hold once the whole document is written, and with it
    // every row refused before, naming each.
    void CheckHolders(const std::vector<const XMLNode*>& rows);

private:
    struct Candidate {
        int strength;
        int32_t key;
    };
    std::vector<Candidate> PersonCandidates(const QList<Automation::Variant>& identity, const QString& firstFields);
    QString FirstFields(const QList<Automation::Variant>& values) const;
    bool NamesItsKey(const XMLNode& row) const;
    bool IsOwnRecord(const XMLNode& row, int32_t key);
    bool OneRecord(const QList<Automation::Variant>& a, const QList<Automation::Variant>& b) const;
    bool SameAsEarlier(const XMLNode& row, const XMLNode& earlier);
    void CheckLaterElement(const std::vector<const XMLNode*>& rows, size_t r, size_t first,
                           const std::vector<std::optional<int32_t>>& same);
    void NoOwnDoubles(const std::vector<const XMLNode*>& rows, const std::vector<size_t>& own,
                      const QSet<int32_t>& taken);
    QList<Automation::Variant> DocumentIdentity(const XMLNode& row);
    Automation::Variant DayOf(const char* column, QStringView text);
    QString RowsOfDocument(const std::vector<const XMLNode*>& rows, QList<Automation::Variant>& bound,
                           QJsonArray& keysOfDocument) const;
    void HoldValues(int32_t key);
    template <typename Candidates>
    void NoDoubles(const std::vector<const XMLNode*>& rows, const std::vector<size_t>& open,
                   const std::vector<Candidates>& candidates, std::vector<std::optional<int32_t>>& same);
    // Notes the refusal of the document's row at index r, with its line and name; the first of a row stands.
    void RefuseRow(const std::vector<const XMLNode*>& rows, size_t r, const QString& why);
    // The record a row of a list is that the tied records fit alike, as the director answers: a
    // key of the file, 0 for a record new to the file; none where the row is left (and named).
    std::optional<int32_t> AskTie(const std::vector<const XMLNode*>& rows, size_t r, const QList<int32_t>& tied);
    QString HeldRefusal(const XMLNode& row, const char* column, int32_t given, int32_t holder);
    void SameAttributes(const std::vector<const XMLNode*>& rows, const std::vector<size_t>& open,
                        std::vector<std::optional<int32_t>>& same, QSet<int32_t>& taken);

    Dao::Database m_db;
    TableRows& m_file;
    const QHash<int32_t, Automation::Variant>* m_origins;
    const KeyMaps& m_maps;
    const OwnDocument* m_own;
    RowChoices& m_choices;
    QSet<size_t> m_left;  // the rows of the document left as two records fit them alike
    QSet<size_t> m_asNew; // the rows the director took as records new to the file
    const std::vector<NaturalKey::Field>* m_identity;
    bool m_person; // the table's records are persons (NaturalKey::PersonAgreement)
    // How each field of the natural key is read from a row of the document: through this file's
    // origins, through the keys the file took another table's rows under, as a day, else as text.
    struct IdentityField {
        const char* column;
        bool origin;
        QString referred;
        bool day;
    };
    std::vector<IdentityField> m_identityFields;
    QHash<QString, Automation::Variant> m_days; // a day's text as the column converted it
    QHash<int32_t, QList<Automation::Variant>> m_identities; // the identity fields of the rows the file held
    QHash<QString, QList<int32_t>> m_byName;                  // those rows by the fields that always agree
    QHash<int32_t, size_t> m_writtenBy; // by row of the file: the last row of the document written into it
    QSet<size_t> m_ownRows; // the rows taken as the records of their keys in the file's own document
    std::map<size_t, QString> m_refusals; // by row of the document, in its order: why it is refused
    // By row of the document, for the rows SameRecords weighs: the identity (DocumentIdentity)
    // and its fields that always agree as one text (FirstFields).
    std::vector<QList<Automation::Variant>> m_rowIdentities;
    std::vector<QString> m_rowFirstFields;
    // The rows of the file that hold one value of a held column: every one, and the holder the
    // value names (the first to hold it while none did; none once that one gave it up).
    struct Holding {
        std::optional<int32_t> holder;
        QVarLengthArray<int32_t, 2> rows; // most values are held by one row: none is allocated
    };
    // The columns whose value names one record (a start number, an ID), found once, with each
    // row's value and the rows holding each value, kept as the rows are read and written.
    struct HeldColumn {
        const char* column;
        Dao::Field field;
        QHash<int32_t, QString> values;
        QHash<QString, Holding> byValue;
    };
    std::vector<HeldColumn>& HeldFound();
    // The holder of the value in the held column; none where no row holds it.
    std::optional<int32_t> HolderOf(const char* column, const QString& value) const;
    std::vector<HeldColumn> m_heldColumns;
    bool m_heldFound = false;
};

} // namespace VXDatabase::modImportXML::detail
