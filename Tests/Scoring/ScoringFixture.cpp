// The competition file of the formula tests (see ScoringFixture.h).
#include "ScoringFixture.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

using Automation::Date;
using Automation::Variant;

namespace ScoringTest {

namespace {

// Wraps a present optional in a Variant and an empty one in Null, so a case table can leave a
// field out.
template <typename T>
Variant OrNull(const std::optional<T>& value)
{
    return value ? Variant(*value) : Variant::Null();
}

Variant TimeOrNull(const char* text)
{
    // A time text becomes a Date holding its day fraction, while a null pointer becomes Null
    // rather than the 0 that TimeOfDay gives.
    return text ? Variant(Date{TimeOfDay(text)}) : Variant::Null();
}

} // namespace

double TimeOfDay(const char* text)
{
    if (!text)
        return 0;
    const QStringList parts = QString::fromUtf8(text).split(QLatin1Char(':'));
    // Expects three colon-separated parts, for example "12:30:00" gives (43200 + 1800 + 0) / 86400
    // = 0.520833.
    return (parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt()) / 86400.0;
}

// Each fixture gets its own scratch folder, so tests never share a database file, and
// QTemporaryDir removes the folder when the fixture is destroyed.
CompetitionFile::CompetitionFile()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no scratch folder");
    m_path = m_dir.filePath(QStringLiteral("Competition.mdb"));
    if (!QFile::copy(QStringLiteral(VX_APP_DIR "/Templates/Template.mdb"), m_path))
        throw std::runtime_error("the template database of the build is missing");
    // The copy can carry the template's permissions, so the owner is given read and write access
    // before the database is opened.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_db = Dao::OpenDatabase(m_path);
}

int CompetitionFile::AddTask(const QString& taskType, const char* esClose)
{
    m_db.Execute(QStringLiteral("INSERT INTO tblTask (tasName, tasResultsType, tasTaskType, tasESClose) "
                                "VALUES ('Task', 'COMPUTE', ?1, ?2)"),
                 {Variant(taskType), TimeOrNull(esClose)});
    // The new row's key is read back as the largest tasPk, which holds only while keys grow with
    // each insert.
    return Automation::CLng(Stored(QStringLiteral("SELECT max(tasPk) FROM tblTask")));
}

std::vector<int> CompetitionFile::AddResults(int tasPk, const std::vector<Result>& results)
{
    std::vector<int> keys;
    m_db.BeginTrans();
    for (const Result& r : results) {
        const QString name = QString::fromUtf8(r.name);
        // Splits at the first blank, so "Ann Lee Ray" gives first name "Ann" and last name "Lee
        // Ray". A name without a blank is all first name with a Null last name.
        const qsizetype blank = name.indexOf(QLatin1Char(' '));
        // Pilot keys come from this counter starting at 1, not from the database, so every result
        // gets a distinct pilot.
        const int pilPk = m_nextPilot++;
        m_db.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (?1, ?2, ?3)"),
                     {Variant(int32_t(pilPk)), blank < 0 ? Variant(name) : Variant(name.left(blank)),
                      blank < 0 ? Variant::Null() : Variant(name.mid(blank + 1))});
        m_db.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resStatus, resDistance, resReachedES, "
                                    "resSSTime, resESTime, resTime, resSpeed, resCommentCompute) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
                     {Variant(int32_t(pilPk)), Variant(int32_t(tasPk)), Value(r.status), OrNull(r.distance),
                      OrNull(r.reachedES), TimeOrNull(r.ssTime), TimeOrNull(r.esTime), TimeOrNull(r.time),
                      OrNull(r.speed), r.commentCompute ? Variant(int32_t(*r.commentCompute)) : Variant::Null()});
        // As in AddTask, each result's key is read back as max(resPk) right after its insert,
        // which keeps the returned keys in input order.
        keys.push_back(Automation::CLng(Stored(QStringLiteral("SELECT max(resPk) FROM tblResult"))));
    }
    m_db.CommitTrans();
    return keys;
}

void CompetitionFile::AddLeadingCoefficientColumn()
{
    m_db.Execute(QStringLiteral("ALTER TABLE tblResult ADD COLUMN resLeadingCoeff DOUBLE"));
}

std::shared_ptr<Dao::Recordset> CompetitionFile::Task(int tasPk) const
{
    return std::make_shared<Dao::Recordset>(m_db.OpenRecordset(QStringLiteral("SELECT * FROM tblTask WHERE tasPk = ?1"),
                                                               Dao::dbOpenDynaset, {Variant(int32_t(tasPk))}));
}

std::shared_ptr<Dao::Recordset> CompetitionFile::Results(int tasPk, const QString& condition) const
{
    // condition is pasted as raw SQL after AND, for example "resStatus IS NULL", and an empty
    // condition adds nothing.
    const QString sql = QStringLiteral("SELECT * FROM doResult WHERE tasPk = ?1")
        + (condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition) + QStringLiteral(" ORDER BY resPk");
    return std::make_shared<Dao::Recordset>(m_db.OpenRecordset(sql, Dao::dbOpenDynaset, {Variant(int32_t(tasPk))}));
}

Variant CompetitionFile::Stored(const QString& sql, const QList<Variant>& params) const
{
    Dao::Recordset rs = m_db.OpenRecordset(sql, Dao::dbOpenSnapshot, params);
    // Only the first column of the first row is read, and an empty result gives Null instead of an
    // error.
    const Variant value = rs.EOF_() ? Variant::Null() : rs.Fields(0).Value();
    // Closed before returning, so no snapshot stays open on the file between a test's steps.
    rs.Close();
    return value;
}

Variant CompetitionFile::ResultField(int resPk, const QString& field) const
{
    // field is inserted as text into the select list, so it must name a column of tblResult.
    return Stored(QStringLiteral("SELECT %1 FROM tblResult WHERE resPk = ?1").arg(field), {Variant(int32_t(resPk))});
}

void CompetitionFile::Execute(const QString& sql, const QList<Variant>& params) const
{
    m_db.Execute(sql, params);
}

} // namespace ScoringTest
