#include "CDataObject.h"

#include "modValues.h"

#include <Dao/Database.h>
#include <Dao/DaoErrors.h>

#include <optional>

using namespace Automation;

namespace VXDatabase {

namespace {

// The recordset's column of that name; nothing where the recordset has none.
std::optional<Dao::Field> ColumnOf(Dao::Recordset& rs, const QString& name)
{
    try {
        return rs.Fields(name);
    } catch (const Error& e) {
        if (e.Number() != Dao::errItemNotFound)
            throw;
        return std::nullopt;
    }
}

} // namespace

CFieldPtr CDataObject::Add(int32_t size, int32_t dataType, bool required, const Variant& value, const QString& name)
{
    auto field = std::make_shared<CField>();
    field->setSize(size);
    field->setDataType(dataType);
    field->setRequired(required);
    field->setValue(value);
    field->setName(name);
    m_fields.Add(field, name);
    return field;
}

void CDataObject::AddField(const CFieldPtr& field)
{
    m_fields.Add(field, field->Name());
}

CDataObjectPtr CDataObject::Clone() const
{
    // The copy takes the list with its key index as it stands and replaces each member by its
    // copy: a result form clones its record for every preview.
    auto copy = std::make_shared<CDataObject>();
    copy->m_fields = m_fields;
    for (CFieldPtr& field : copy->m_fields)
        field = field->Clone();
    return copy;
}

void CDataObject::Refill(const CDataObject& source)
{
    FieldList shared;
    for (const CFieldPtr& field : source.m_fields)
        shared.Add(field, field->Name());
    m_fields = std::move(shared);
}

void CDataObject::FillFieldsFrom(const CDataObject& source)
{
    for (const CFieldPtr& field : m_fields)
        if (source.HasField(field->Name()))
            field->setValue(source.Fields(field->Name())->Value());
}

bool CDataObject::IsEqual(const CDataObject& other) const
{
    for (const CFieldPtr& field : m_fields) {
        if (!other.HasField(field->Name()))
            return false;
        if (!modTools::IsEqualVariant(field->Value(), other.Fields(field->Name())->Value()))
            return false;
    }
    return true;
}

void CDataObject::SaveToDAORecordset(Dao::Recordset& rs) const
{
    for (int position = 2; position <= m_fields.Count(); ++position) {
        const CFieldPtr& field = m_fields.Item(position);
        // A field the recordset lacks is not written.
        if (std::optional<Dao::Field> column = ColumnOf(rs, field->Name()))
            column->setValue(field->Value());
    }
}

void CDataObject::FillFromDAORecordset(Dao::Recordset& rs)
{
    for (const CFieldPtr& field : m_fields) {
        // A field the recordset lacks keeps its value. Reading can fail (no current row, a row
        // deleted meanwhile); a field silently left with its old value would be saved back as if
        // it had been read.
        if (const std::optional<Dao::Field> column = ColumnOf(rs, field->Name()))
            field->setValue(column->Value());
    }
}

void CDataObject::BuildFromDAOQuery(Dao::Database& db, const QString& query, int32_t key)
{
    const Dao::QueryDef definition = db.QueryDefs(query);
    const int count = definition.FieldCount();
    std::vector<Variant> values(count, Variant::Null());
    if (key != 0) {
        // The row is read whole before any field is added, so a missing row fails with the
        // engine's error and leaves the object as it was.
        const QString keyName = definition.Fields(0).Name();
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + query + QStringLiteral(" WHERE ")
                                                 + keyName + QStringLiteral("=?1"),
                                             Dao::dbOpenSnapshot, {Variant(key)});
        for (int i = 0; i < count; ++i)
            values[i] = rs.Fields(definition.Fields(i).Name()).Value();
        rs.Close();
    }
    for (int i = 0; i < count; ++i) {
        const Dao::Field field = definition.Fields(i);
        Add(field.Size(), field.Type(), false, values[i], field.Name());
    }
}

QString CDataObject::ToString() const
{
    QString text;
    for (const CFieldPtr& field : m_fields) {
        text += field->Name() + QLatin1Char('=');
        if (!field->Value().IsNull())
            text += CStr(field->Value());
        text += QStringLiteral("\r\n");
    }
    return text;
}

void CDataObject::FromString(const QString& text)
{
    for (const CFieldPtr& field : m_fields) {
        // Only a whole name at the start of a line counts: "Time=" must not be read out of a
        // "StartTime=" line or out of another line's value.
        const QString head = field->Name() + QLatin1Char('=');
        qsizetype at = text.startsWith(head) ? 0 : -1;
        if (at < 0) {
            const qsizetype found = text.indexOf(QLatin1Char('\n') + head);
            if (found >= 0)
                at = found + 1;
        }
        if (at < 0)
            continue;
        const qsizetype start = at + head.size();
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size(); // the last line may lack its line end
        if (end > start && text[end - 1] == QLatin1Char('\r'))
            --end;
        field->setValue(modTools::TextToFieldValue(text.mid(start, end - start), field->DataType()));
    }
}

} // namespace VXDatabase
