// A competition file for the formula tests: a copy of the build's template with the pilots, a
// task and its results that a test describes, and the recordsets a scoring run hands a formula
// (the task's row of tblTask and the task's rows of the stored query doResult).
#pragma once

#include <Automation/Variant.h>
#include <Dao/Database.h>

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace ScoringTest {

// One pilot's result; a missing value is stored as Null.
struct Result {
    const char* name = "";             // "First Last"
    const char* status = nullptr;
    std::optional<double> distance;
    std::optional<bool> reachedES;
    const char* ssTime = nullptr;      // "hh:mm:ss"
    const char* esTime = nullptr;
    const char* time = nullptr;
    std::optional<double> speed;
    std::optional<int> commentCompute;
};

// The day fraction of "hh:mm:ss"; 0 for null.
double TimeOfDay(const char* text);

class CompetitionFile {
public:
    CompetitionFile();

    // The task's key. esClose null: the speed section never closes.
    int AddTask(const QString& taskType = QStringLiteral("RACE"), const char* esClose = nullptr);
    // Every result row's key, in the order given; each gets a pilot of its own.
    std::vector<int> AddResults(int tasPk, const std::vector<Result>& results);
    // Adds the column of stored leading coefficients to the result table (the template has none).
    void AddLeadingCoefficientColumn();

    std::shared_ptr<Dao::Recordset> Task(int tasPk) const;
    // Ordered by resPk, so that rows come in the order they were added.
    std::shared_ptr<Dao::Recordset> Results(int tasPk, const QString& condition = QString()) const;
    // Opens a fresh recordset: what the file holds now.
    Automation::Variant Stored(const QString& sql, const QList<Automation::Variant>& params = {}) const;
    Automation::Variant ResultField(int resPk, const QString& field) const;

    void Execute(const QString& sql, const QList<Automation::Variant>& params = {}) const;
    Dao::Database& Db() { return m_db; }
    QString Path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    Dao::Database m_db;
    int m_nextPilot = 1;
};

// Stand-in for null in the tables of cases.
inline Automation::Variant Value(const char* text)
{
    return text ? Automation::Variant(QString::fromUtf8(text)) : Automation::Variant::Null();
}

} // namespace ScoringTest
