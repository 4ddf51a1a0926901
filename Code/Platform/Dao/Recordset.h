// A recordset: the rows of a table, a stored query or SQL text, with a cursor, as dynaset
// (rows known by key, current values, editable), snapshot (values as read, read-only) or table
// type (a dynaset over one table that knows its row count). A handle: copies refer to the same
// recordset, and a default-constructed one is nothing (IsNothing()).
//
// As the old engine did: the cursor stands on the first row after opening; moving past the
// last row sets EOF, before the first BOF (both for an empty recordset) and moving further
// fails with errNoCurrentRecord; RecordCount counts the rows reached so far (all of them after
// MoveLast), plus the rows added, less the rows deleted through this recordset; a dynaset shows
// the rows it added itself at its end; moving cancels a pending AddNew or Edit; after AddNew
// and Update the cursor stays where it was and LastModified names the new row.
#pragma once

#include "DaoTypes.h"
#include "Field.h"

#include <QString>

#include <memory>

namespace Dao {

namespace Internal {
class RecordsetCore;
}

class Recordset;

// A row of one recordset; valid for that recordset only.
class Bookmark {
public:
    Bookmark() = default;
    bool IsValid() const { return m_owner != nullptr; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;

private:
    friend class Recordset;
    Bookmark(const void* owner, int index) : m_owner(owner), m_index(index) {}
    const void* m_owner = nullptr;
    int m_index = -1;
};

class Recordset {
public:
    Recordset() = default;
    bool IsNothing() const { return !m_core; }
    explicit operator bool() const { return m_core != nullptr; }

    // The table or query name, or the SQL text, it was opened on.
    QString Name() const;
    RecordsetTypeEnum Type() const;
    bool Updatable() const;

    bool BOF() const;
    // EOF is a macro of the C library, hence the underscore.
    bool EOF_() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    int RecordCount() const;

    // Moves to the first row, in this recordset's order, for which the SQLite condition holds
    // ("pilPk=12", "(trnName IS NULL) AND trnID='O''Neill'"); text comparisons of text columns
    // ignore letter case. No such row: NoMatch() is true and there is no current row.
    void FindFirst(const QString& criteria);
    bool NoMatch() const;

    // A condition and an ORDER BY list ("resScore DESC") that OpenRecordset applies; this
    // recordset itself keeps its rows.
    QString Filter() const;
    void setFilter(const QString& condition);
    QString Sort() const;
    void setSort(const QString& orderBy);
    // A new recordset of the rows of this one's source that pass the filter, in the sort's
    // order; dbOpenDefault keeps this one's type (a table-type one gives a dynaset).
    Recordset OpenRecordset(RecordsetTypeEnum type = dbOpenDefault) const;
    // Reads the rows again and stands on the first.
    void Requery();
    // Whether this recordset holds exactly the rows its source gives now: a dynaset that has read
    // them all, added none, and knows each to be current, as many as the source counts. Then a
    // walk over it visits the rows an unfiltered OpenRecordset would give, in its own order, and
    // the caller may spare the second reading. Reads the rows it has not reached yet; the cursor
    // stays.
    bool HoldsSourceRows() const;

    void AddNew();
    // AddNew for a row copied from elsewhere under its own key: the table's key column, which
    // the database otherwise assigns, takes the given whole number, as an append query naming
    // it would. Keys given out later are above it; a key in use is refused by Update
    // (errDuplicateKey). Only for a recordset that adds to a table with a key column.
    void AddNew(const Automation::Variant& key);
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    EditModeEnum EditMode() const;

    Dao::Bookmark Bookmark() const;
    void setBookmark(const Dao::Bookmark& bookmark);
    // The row added or changed last through this recordset.
    Dao::Bookmark LastModified() const;

    int FieldCount() const;
    // By position from 0, or by name with letter case ignored; errItemNotFound otherwise.
    Field Fields(int index) const;
    Field Fields(const QString& name) const;

    void Close();

private:
    friend class Database;
    friend class QueryDef;
    explicit Recordset(std::shared_ptr<Internal::RecordsetCore> core) : m_core(std::move(core)) {}
    Internal::RecordsetCore& Core() const;

    std::shared_ptr<Internal::RecordsetCore> m_core;
};

} // namespace Dao
