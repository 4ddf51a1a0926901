// One named value of a data object, with what the record kind and the column say of it:
// whether a value is required, the column's type number and its size.
#pragma once

#include <Automation/Variant.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace VXDatabase {

class CField;
using CFieldPtr = std::shared_ptr<CField>;

// Column type numbers as the stored queries' field lists report them.
enum EnumFieldType : int32_t {
    dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5, dbSingle = 6, dbDouble = 7,
    dbDate = 8, dbText = 10, dbMemo = 12, dbNumeric = 19,
};

class CField {
public:
    const QString& Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const Automation::Variant& Value() const { return m_value; }
    void setValue(const Automation::Variant& value) { m_value = value; }
    bool Required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    int32_t DataType() const { return m_dataType; }
    void setDataType(int32_t type) { m_dataType = type; }
    int32_t Size() const { return m_size; }
    void setSize(int32_t size) { m_size = size; }
    CFieldPtr Clone() const { return std::make_shared<CField>(*this); }

private:
    QString m_name;
    Automation::Variant m_value;
    bool m_required = false;
    int32_t m_dataType = 0;
    int32_t m_size = 0;
};

} // namespace VXDatabase
