// The connection's search keys as a property over generated histories of writes: single rows and
// runs of rows, renames, deletions of any row and of the highest, a key moved by an UPDATE above
// every row or into a freed one, a row replaced whole, a key given again, every pilot deleted at
// once, turnpoints written between the pilots, another program's writes, and transactions and
// savepoints committed or rolled back. At every search each stored pilot and turnpoint is found
// by its name, and no row by another's.
//
// A history is a list of numbers, each one step, so that a failure the generator shrank is kept as
// a row of the table of cases below and stays fixed.
#include "ScratchFolder.h"

#include "../../Support/FailingDisk.h"

#include <NaturalKey.h>

#include <rapidcheck/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <sstream>

using namespace Automation;
using namespace VXDatabase;

// Named apart: the test sources of this folder are compiled as one.
namespace KeyHistory {

const char* const kNames[] = {"Müller", "Berg", "Öztürk", "Иванов", "Lindqvist", "Ærø"};
constexpr int kNameCount = int(std::size(kNames));
constexpr int kKinds = 17;

QString Name(int n)
{
    return QString::fromUtf8(kNames[n % kNameCount]);
}

class Run {
public:
    explicit Run(const std::vector<int>& steps)
        : m_steps(steps), m_disk(QFileInfo(m_scratch.FilePath(QStringLiteral("keys.mdb"))).path())
    {
        m_db = m_scratch.NewFile("keys.mdb");
        m_path = m_scratch.FilePath("keys.mdb");
    }
    ~Run()
    {
        while (m_depth > 0) {
            m_db->DatabaseObject().Rollback();
            --m_depth;
        }
        m_db->CloseDB();
    }

    std::string Fault()
    {
        for (size_t i = 0; i < m_steps.size(); ++i) {
            const int kind = m_steps[i] % kKinds, arg = m_steps[i] / kKinds;
            try {
                Step(kind, arg);
            } catch (const Error& e) {
                // A refused write (a key taken) writes nothing; the keys must still agree.
                m_refused = e.Description().toStdString();
            }
            if (kind == 14 || kind == 9 || kind == 10 || kind == 16 || i + 1 == m_steps.size())
                if (std::string fault = Check(); !fault.empty())
                    return "after step " + std::to_string(i) + ": " + fault;
        }
        return {};
    }

private:
    const Dao::Database& Raw() const { return m_db->DatabaseObject(); }
    void Exec(const QString& sql, const QList<Variant>& params = {}) const { Raw().Execute(sql, params); }
    Variant Value(const QString& sql, const QList<Variant>& params = {}) const
    {
        return ScratchFolder::Value(*m_db, sql, params);
    }
    // The key of the nth pilot in key order, counted round; none where the file has none.
    std::optional<int64_t> Nth(int n, const char* table = "tblPilot", const char* key = "pilPk") const
    {
        const Variant count = Value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
        if (CLng(count) == 0)
            return std::nullopt;
        return int64_t(CDbl(Value(QStringLiteral("SELECT %2 FROM %1 ORDER BY %2 LIMIT 1 OFFSET ?1")
                                      .arg(QLatin1String(table), QLatin1String(key)),
                                  {Variant(int32_t(n % CLng(count)))})));
    }
    void Pilot(const QString& name, std::optional<int64_t> key = std::nullopt) const
    {
        if (key)
            Exec(QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (?1, ?3, ?2)"),
                 {Variant(double(*key)), Variant(name), First()});
        else
            Exec(QStringLiteral("INSERT INTO tblPilot (pilFirstName, pilLastName) VALUES (?2, ?1)"), {Variant(name), First()});
    }
    // Every pilot a first name of his own: two of one name would be one person.
    Variant First() const { return Variant(QStringLiteral("P%1").arg(++m_firsts)); }
    void Turnpoint(const QString& name) const
    {
        Exec(QStringLiteral("INSERT INTO tblTurnpoint (trnName, trnID, trnPositionType) VALUES (?1, ?2, 'GEO')"),
             {Variant(name), Variant(QStringLiteral("T%1").arg(++m_turnpoints))});
    }
    void PlainWrite(const QByteArray& sql) const
    {
        sqlite3* raw = nullptr;
        if (sqlite3_open(QFile::encodeName(m_path).constData(), &raw) == SQLITE_OK) {
            sqlite3_busy_timeout(raw, 5000);
            sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_close(raw);
    }

    void Step(int kind, int arg)
    {
        switch (kind) {
        case 0: Pilot(Name(arg)); break;
        case 1: // a run of rows in one statement
            Exec(QStringLiteral("INSERT INTO tblPilot (pilFirstName, pilLastName) VALUES (?4, ?1), (?5, ?2), (?6, ?3)"),
                 {Variant(Name(arg)), Variant(Name(arg + 1)), Variant(Name(arg + 2)), First(), First(), First()});
            break;
        case 2:
            if (const auto key = Nth(arg))
                Exec(QStringLiteral("UPDATE tblPilot SET pilLastName = ?1 WHERE pilPk = ?2"),
                     {Variant(Name(arg + 1)), Variant(double(*key))});
            break;
        case 3:
            if (const auto key = Nth(arg))
                Exec(QStringLiteral("DELETE FROM tblPilot WHERE pilPk = ?1"), {Variant(double(*key))});
            break;
        case 4: Exec(QStringLiteral("DELETE FROM tblPilot WHERE pilPk = (SELECT max(pilPk) FROM tblPilot)")); break;
        case 5: // a key moved above every row, or into the lowest freed one
            if (const auto key = Nth(arg)) {
                const QString to = arg % 2 ? QStringLiteral("(SELECT max(pilPk) + 3 FROM tblPilot)")
                                           : QStringLiteral("(SELECT min(k) FROM (WITH RECURSIVE n(k) AS (SELECT 1 "
                                                            "UNION ALL SELECT k + 1 FROM n WHERE k < 40) SELECT k FROM n) "
                                                            "WHERE k NOT IN (SELECT pilPk FROM tblPilot))");
                Exec(QStringLiteral("UPDATE tblPilot SET pilPk = %1 WHERE pilPk = ?1").arg(to), {Variant(double(*key))});
            }
            break;
        case 6:
            if (const auto key = Nth(arg))
                Exec(QStringLiteral("REPLACE INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (?1, ?3, ?2)"),
                     {Variant(double(*key)), Variant(Name(arg + 2)), First()});
            break;
        case 7: { // a key given again, where it is free
            const int64_t key = arg % 8 + 1;
            if (CLng(Value(QStringLiteral("SELECT count(*) FROM tblPilot WHERE pilPk = ?1"), {Variant(double(key))})) == 0)
                Pilot(Name(arg), key);
            break;
        }
        case 8:
            Raw().BeginTrans();
            ++m_depth;
            break;
        case 9:
            if (m_depth > 0) {
                Raw().CommitTrans();
                --m_depth;
            }
            break;
        case 10:
            if (m_depth > 0) {
                --m_depth;
                Raw().Rollback();
            }
            break;
        case 11: // turnpoints written between pilots
            Turnpoint(Name(arg));
            Pilot(Name(arg + 1));
            Turnpoint(Name(arg + 2));
            break;
        case 12: // another program, while no transaction here holds the file
            if (m_depth > 0)
                break;
            if (arg % 3 == 0)
                PlainWrite(QStringLiteral("INSERT INTO tblPilot (pilFirstName, pilLastName) VALUES ('%2', '%1')")
                               .arg(Name(arg), First().StringValue())
                               .toUtf8());
            else if (arg % 3 == 1)
                PlainWrite(QStringLiteral("UPDATE tblPilot SET pilLastName = '%1' WHERE pilPk = (SELECT max(pilPk) "
                                          "FROM tblPilot)")
                               .arg(Name(arg))
                               .toUtf8());
            else
                PlainWrite("DELETE FROM tblPilot WHERE pilPk = (SELECT max(pilPk) FROM tblPilot); INSERT INTO tblPilot "
                           "(pilFirstName, pilLastName) VALUES ('"
                           + First().StringValue().toUtf8() + "', 'Berg')");
            break;
        case 13: Exec(QStringLiteral("DELETE FROM tblPilot")); break;
        case 14: break; // a search: the check below
        case 16: // a search the disk fails while it reads the rows, outside a transaction
            if (m_depth > 0)
                break;
            m_disk.Fail(FailingDisk::Reads);
            try {
                Check();
            } catch (const Error&) {
            }
            m_disk.Heal();
            break;
        case 15: // every other name changed in one statement
            Exec(QStringLiteral("UPDATE tblPilot SET pilLastName = ?1 WHERE pilPk % 2 = ?2"),
                 {Variant(Name(arg)), Variant(int32_t(arg % 2))});
            break;
        }
    }

    std::string Check() const
    {
        std::ostringstream out;
        const struct {
            const char* table;
            const char* key;
            const char* column;
        } tables[] = {{"tblPilot", "pilPk", "pilLastName"}, {"tblTurnpoint", "trnPk", "trnName"}};
        for (const auto& t : tables)
            for (int n = 0; n < kNameCount; ++n) {
                QList<int32_t> stored;
                Dao::Recordset rs = Raw().OpenRecordset(
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1 COLLATE BINARY ORDER BY %1")
                        .arg(QLatin1String(t.key), QLatin1String(t.table), QLatin1String(t.column)),
                    Dao::dbOpenSnapshot, {Variant(Name(n))});
                for (; !rs.EOF_(); rs.MoveNext())
                    stored << CLng(rs.Fields(0).Value());
                rs.Close();
                QList<int32_t> found =
                    NaturalKey::RowsNamed(Raw(), QString::fromLatin1(t.table), QString::fromLatin1(t.key),
                                          {QString::fromLatin1(t.column)}, {Variant(Name(n))});
                std::sort(found.begin(), found.end());
                if (found != stored) {
                    out << t.table << " named " << Name(n).toStdString() << ": stored";
                    for (int32_t k : stored)
                        out << ' ' << k;
                    out << ", found";
                    for (int32_t k : found)
                        out << ' ' << k;
                    out << "; ";
                }
            }
        return out.str();
    }

    const std::vector<int>& m_steps;
    ScratchFolder m_scratch;
    FailingDisk m_disk;
    std::unique_ptr<CDatabase> m_db;
    QString m_path;
    int m_depth = 0;
    mutable int m_turnpoints = 0;
    mutable int m_firsts = 0;
    std::string m_refused;
};

} // namespace KeyHistory

RC_GTEST_PROP(SearchKeyHistory, EveryRowIsFoundByItsNameAndNoRowByAnothers, ())
{
    const std::vector<int> steps = *rc::gen::container<std::vector<int>>(
        *rc::gen::inRange<std::size_t>(1, 24), rc::gen::inRange(0, KeyHistory::kKinds * 12));
    RC_ASSERT(KeyHistory::Run(steps).Fault() == std::string());
}
