// A competition file for the tests of the scoring runs: a new file from the build's template with
// the pilots, tasks, turnpoints and results a test describes (one result row for every pilot and
// task, as the data store keeps them), the program's services with the fake formula loaded, and
// a progress window that records what it was told and can cancel.
#pragma once

#include "FakeFormula.h"

#include <CDatabase.h>
#include <modResult.h>

#include <Automation/Variant.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace RunsTest {

using Fields = QList<QPair<QString, Automation::Variant>>;

class RecordingProgress : public Automation::IProgress {
public:
    void SetInfo(std::optional<double> percent, std::optional<QString> text) override;
    void SetRange(double low, double high) override { ranges.append({low, high}); }
    void setRaiseErrorIfCanceled(bool raise) override { m_raise = raise; }
    bool CancelPressed() const override { return m_cancelled; }
    void Show() override { shows.append(int(percents.size())); }

    QList<double> percents;
    // For each Show, the number of percents reported before it.
    QList<int> shows;
    QStringList texts;
    QList<QPair<double, double>> ranges;
    // The user presses Cancel just before the SetInfo with this percent (the first one) returns.
    std::optional<double> cancelAtPercent;
    // ... or before the SetInfo call with this number (from 1) returns.
    std::optional<int> cancelAtCall;

private:
    bool m_raise = true;
    bool m_cancelled = false;
    int m_calls = 0;
};

// The day fraction of "hh:mm:ss".
Automation::Variant Time(const char* text);
Automation::Variant Null();

class CompetitionFixture : public ::testing::Test {
protected:
    CompetitionFixture();

    modResult::ScoringServices Services() { return {m_formulas, m_language}; }
    VXDatabase::CDatabase& Db() { return *m_db; }
    FakeTaskResult& Calculator() { return *m_fake->task; }

    // The competition's formula and its parameter text; the file is opened again so that the
    // competition record holds them.
    void UseFormula(int32_t formulaID, const QString& parameter = QString());
    void Reopen();

    int32_t AddNation(const QString& code3);
    int32_t AddOrigin(const Automation::Variant& region, int32_t natPk = 0);
    int32_t AddAttributeValue(const QString& value);
    // A pilot with the given pilot columns (oriPk, pilSex, avaPk1 ...), and his result row in every task.
    int32_t AddPilot(const QString& lastName, const Fields& columns = {});
    // A task marked for recomputation, with a result row for every pilot.
    int32_t AddTask(const QString& taskType = QStringLiteral("RACE"),
                    const QString& resultsType = QStringLiteral("COMPUTE"), const Fields& columns = {});
    // A turnpoint of the catalogue with the given position columns, used as turnpoint nr of the task.
    void AddTurnpoint(int32_t tasPk, int32_t nr, const Fields& position, const char* timeGate = nullptr,
                      std::optional<double> circle = std::nullopt);
    // A plane-grid ("SWG") turnpoint at the easting and northing.
    void AddPlaneTurnpoint(int32_t tasPk, int32_t nr, double easting, double northing, const char* timeGate = nullptr,
                           std::optional<double> circle = std::nullopt);

    void SetResult(int32_t pilPk, int32_t tasPk, const Fields& columns);
    void SetTask(int32_t tasPk, const Fields& columns);
    Automation::Variant ResultValue(int32_t pilPk, int32_t tasPk, const QString& column) const;
    Automation::Variant TaskValue(int32_t tasPk, const QString& column) const;
    Automation::Variant PilotValue(int32_t pilPk, const QString& column) const;
    Automation::Variant Stored(const QString& sql, const QList<Automation::Variant>& params = {}) const;
    void Execute(const QString& sql, const QList<Automation::Variant>& params = {}) const;

    std::shared_ptr<Dao::Recordset> TaskRow(int32_t tasPk) const;

    void ScoreTask(int32_t tasPk, const QString& pilotFilter = QString(), bool scoreAllPilots = true);
    void ScoreCompetition(QString taskFilter = QString(), const QString& pilotFilter = QString(),
                          bool scoreAllPilots = true);

    RecordingProgress progress;
    FormulaCollection m_formulas;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<VXDatabase::CDatabase> m_db;
    std::shared_ptr<FakeFormula> m_fake;
    CLanguage m_language;
    QList<int32_t> m_pilots;
    QList<int32_t> m_tasks;
};

} // namespace RunsTest
