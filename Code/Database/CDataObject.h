// One record as a named, ordered set of fields. Its Name is the data-object type, which is also
// the stored query that defines its fields; the first field is the record's key. A data object
// carries no persistence rules: nothing reaches the file until a record handler saves it.
#pragma once

#include "CField.h"

#include <Automation/Collection.h>

#include <memory>

namespace Dao {
class Database;
class Recordset;
} // namespace Dao

namespace VXDatabase {

class CDataObject;
using CDataObjectPtr = std::shared_ptr<CDataObject>;

class CDataObject {
public:
    using FieldList = Automation::Collection<CFieldPtr>;

    const QString& Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The live field list: adding to or removing from it changes this object.
    FieldList& Collection() { return m_fields; }
    const FieldList& Collection() const { return m_fields; }
    // Fields by 1-based position or by name in any letter case (errors 9 and 5).
    const CFieldPtr& Item(int position) const { return m_fields.Item(position); }
    const CFieldPtr& Item(const QString& name) const { return m_fields.Item(name); }
    const CFieldPtr& Fields(int position) const { return m_fields.Item(position); }
    const CFieldPtr& Fields(const QString& name) const { return m_fields.Item(name); }
    bool HasField(const QString& name) const { return m_fields.Exists(name); }
    // A name already present in any case fails with 457 and leaves the list unchanged.
    CFieldPtr Add(int32_t size, int32_t dataType, bool required, const Automation::Variant& value,
                  const QString& name);
    void AddField(const CFieldPtr& field);
    // A copy of every field, in order; the copy's Name stays empty.
    CDataObjectPtr Clone() const;
    // Holds the very field objects of the source from now on, so both objects share them.
    void Refill(const CDataObject& source);
    // Writes every field but the key into the same-named columns of the current row of a
    // recordset in edit or add mode. A field without a column is skipped; a value its column
    // refuses raises, so no value is lost without a word.
    void SaveToDAORecordset(Dao::Recordset& rs) const;
    // Takes the value of every field, the key included, from the same-named column of the
    // current row; fields without a column keep their values. Without a current row, or when a
    // value cannot be read, the engine's error reaches the caller.
    void FillFromDAORecordset(Dao::Recordset& rs);
    // Appends one field per column of the stored query, Null for key 0, otherwise the values of
    // the row with that key; a missing row fails with the engine's error before any field is added.
    void BuildFromDAOQuery(Dao::Database& db, const QString& query, int32_t key);
    // Takes the values of the same-named fields of the other object; other fields keep theirs.
    void FillFieldsFrom(const CDataObject& source);
    // True when every field of this object has an equal value in the other (Null equals only
    // Null); fields only the other has are not looked at.
    bool IsEqual(const CDataObject& other) const;
    int Count() const { return m_fields.Count(); }
    void Remove(int position) { m_fields.Remove(position); }
    void Remove(const QString& name) { m_fields.Remove(name); }
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }
    // One "name=value" line per field, each ended by CR LF, values in the regional forms.
    QString ToString() const;
    // Reads the values of the lines "name=value" found at the start of a line, converted by
    // each field's type; fields without a line keep their values.
    void FromString(const QString& text);

private:
    QString m_name;
    FieldList m_fields;
};

} // namespace VXDatabase
