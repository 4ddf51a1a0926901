// Search criteria run against a real SQLite file: each must match exactly the rows it names,
// whatever the value holds (apostrophes, a column's name, letters in other case).
#include <modValues.h>

#include <Dao/TextCollation.h>

#include "VBAssert.h"

#include <QTemporaryDir>

#include <sqlite3.h>

using namespace Automation;
using namespace modTools;

namespace {

class SqlConditionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QByteArray path = m_dir.filePath("conditions.mdb").toUtf8();
        ASSERT_EQ(sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(Dao::RegisterTextCollation(m_db), SQLITE_OK);
        Exec("CREATE TABLE tblTurnpoint (trnPk INTEGER PRIMARY KEY, trnName TEXT(50) COLLATE NOCASE, "
             "trnCode TEXT(10) COLLATE NOCASE, trnAltitude INTEGER)");
        const char* rows[] = {
            "1, 'O''Neill', 'A1', 100",  "2, 'o''NEILL', 'A2', 200", "3, 'ONeill', 'A3', NULL",
            "4, 'trnCode', 'B1', 300",   "5, 'B2', 'B2', 400",       "6, NULL, 'C1', 500",
            "7, '', 'C2', 600",          "8, 'élan', 'D1', 700",     "9, 'say \"hi\"', 'D2', 800",
        };
        for (const char* row : rows)
            Exec(std::string("INSERT INTO tblTurnpoint VALUES (") + row + ")");
    }
    void TearDown() override { sqlite3_close(m_db); }

    void Exec(const std::string& sql)
    {
        char* message = nullptr;
        ASSERT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
    }

    // The keys of the rows the criterion selects, in key order.
    std::vector<int> Matches(const QString& condition)
    {
        const QByteArray sql = ("SELECT trnPk FROM tblTurnpoint WHERE " + condition + " ORDER BY trnPk").toUtf8();
        sqlite3_stmt* statement = nullptr;
        std::vector<int> keys;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr), SQLITE_OK)
            << sql.constData() << ": " << sqlite3_errmsg(m_db);
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            keys.push_back(sqlite3_column_int(statement, 0));
        sqlite3_finalize(statement);
        return keys;
    }

    QTemporaryDir m_dir;
    sqlite3* m_db = nullptr;
};

TEST_F(SqlConditionTest, TextCriteriaMatchExactlyTheirRows)
{
    struct Case {
        const char* what;
        Variant value;
        std::vector<int> keys;
    } cases[] = {
        {"apostrophe in the name, any case", Variant("O'Neill"), {1, 2}},
        {"a value that is a column's name", Variant("trnCode"), {4}},
        {"Null", Variant::Null(), {6}},
        {"the empty text is not Null", Variant(""), {7}},
        {"Empty is the empty text", Variant(), {7}},
        {"accented capitals", Variant("ÉLAN"), {8}},
        {"double quotes are ordinary", Variant("say \"hi\""), {9}},
        {"a quote cannot end the literal", Variant("x' OR '1'='1"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Matches(SQLConditionText("trnName", c.value)), c.keys) << c.what;
}

TEST_F(SqlConditionTest, CriteriaJoinWithAnd)
{
    const QString condition = SQLConditionText("trnName", Variant("o'neill")) + " AND "
        + SQLConditionText("trnCode", Variant("a2"));
    EXPECT_EQ(Matches(condition), (std::vector<int>{2}));
    EXPECT_EQ(Matches(SQLConditionNumber("trnAltitude", Variant::Null()) + " AND "
                      + SQLConditionText("trnName", Variant("ONEILL"))),
              (std::vector<int>{3}));
}

TEST_F(SqlConditionTest, NumberCriteria)
{
    EXPECT_EQ(SQLConditionNumber("trnPk", Variant(int32_t(12))), "trnPk=12");
    EXPECT_EQ(SQLConditionNumber("trnPk", Variant::Null()), "(trnPk IS NULL)");
    EXPECT_EQ(Matches(SQLConditionNumber("trnAltitude", Variant(300.0))), (std::vector<int>{4}));
    EXPECT_EQ(Matches(SQLConditionNumber("trnAltitude", Variant(int16_t(-5)))), (std::vector<int>{}));
    EXPECT_EQ(SQLConditionNumber("x", Variant(0.5)), "x=0.5");
    // Texts must never reach a number criterion unquoted.
    EXPECT_VB_ERROR(SQLConditionNumber("trnPk", Variant("1 OR 1=1")), errTypeMismatch);
    EXPECT_VB_ERROR(SQLConditionText("trnName", Variant(int32_t(5))), errTypeMismatch);
}

} // namespace
