// Fixtures of the database layer's tests: a small SQLite file made from SQL text in a scratch
// folder (the layer itself never creates files), and a way to read the error a call raises.
#pragma once

#include "Dao/Database.h"
#include "Dao/DaoErrors.h"

#include "Automation/Error.h"
#include "Automation/Variant.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace Automation {
// Failures show a value as its type and text.
inline void PrintTo(const Variant& value, std::ostream* os)
{
    *os << TypeName(value).toStdString();
    if (!value.IsNull() && !value.IsEmpty())
        *os << " " << CStr(value).toStdString();
}
} // namespace Automation

namespace DaoTest {

// Writes a new database file from SQL, with the connection's text collation in place.
void CreateDatabaseFile(const QString& path, const char* sql);

// The number of the error that call raises, 0 when it raises none.
template <typename Call>
int ErrorOf(Call&& call)
{
    try {
        call();
    } catch (const Automation::Error& error) {
        return error.Number();
    }
    return 0;
}

// People, teams and memberships: enough columns of every type and one join for the tests.
extern const char* const kPeopleSchema;

class PeopleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }
    // Opens a fresh recordset and returns the value of one field of the row with that key.
    Automation::Variant Stored(const QString& table, const QString& keyName, int key, const QString& field);

    QTemporaryDir m_dir;
    QString m_path;
    Dao::Database m_db;
};

} // namespace DaoTest
