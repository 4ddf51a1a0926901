// A fresh competition file from the built template, with short ways to save records by type
// and to read the rows the saves left behind.
#pragma once

#include "../File/DatabaseFixture.h"

#include <functional>
#include <utility>
#include <vector>

class HandlerFixture : public DatabaseFixture {
protected:
    using Fields = std::vector<std::pair<const char*, Automation::Variant>>;

    void SetUp() override { m_db = NewFile("c.mdb"); }

    VXDatabase::CDataObjectPtr Make(const QString& type, const Fields& fields)
    {
        VXDatabase::CDataObjectPtr dobj = m_db->CreateDataObject(type);
        Set(*dobj, fields);
        return dobj;
    }

    static void Set(VXDatabase::CDataObject& dobj, const Fields& fields)
    {
        for (const auto& [name, value] : fields)
            dobj.Fields(name)->setValue(value);
    }

    int32_t Add(const QString& type, const Fields& fields, int32_t mode = VXDatabase::enumOverwriteRaiseError)
    {
        return m_db->AddDataObject(*Make(type, fields), mode);
    }

    // The first column of the first row, or Null when there is no row.
    Automation::Variant Scalar(const QString& sql, const QList<Automation::Variant>& params = {}) const
    {
        Dao::Recordset rs = m_db->DatabaseObject().OpenRecordset(sql, Dao::dbOpenSnapshot, params);
        const Automation::Variant value = rs.EOF_() ? Automation::Variant::Null() : rs.Fields(0).Value();
        rs.Close();
        return value;
    }

    int Count(const QString& table, const QString& where = QString(),
              const QList<Automation::Variant>& params = {}) const
    {
        return Automation::CLng(Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                                           + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                                       params));
    }

    // Runs the call and returns the error it raised.
    static Automation::Error Raised(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const Automation::Error& e) {
            return e;
        }
        ADD_FAILURE() << "no error raised";
        return Automation::Error(0);
    }

    static Automation::Variant Long(int32_t value) { return Automation::Variant(value); }

    std::unique_ptr<VXDatabase::CDatabase> m_db;
};
