// What the template engine asks of an export's content: the report's variables, and the loops
// over its records. One content class per kind of catalogue entry ("Simple", "TaskResult",
// "CompetitionResult"); all of them write a block for one record the same way, which the base
// class CReportContent holds.
#pragma once

#include "CDictionary.h"

#include <CReport.h>
#include <IVXFormula.h>

#include <Automation/UserInterface.h>
#include <Dao/Database.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace VXExport {

class CConditionCollection;
class CTextParser;

class IVXReportContent {
public:
    virtual ~IVXReportContent() = default;
    // Keeps the four for the export; formula is null when the entry names none.
    virtual void Init(const Dao::Database& database, std::shared_ptr<IVXFormula> formula,
                      std::shared_ptr<CReport> report, Automation::IProgress* progress) = 0;
    // The report's own variables, looked up before the fields of the current record.
    virtual CDictionary VariablesDictionary() = 0;
    // Writes the block for one set of fields (none outside loops): nothing when its condition
    // fails, else each item whose condition holds, nested blocks tested again.
    virtual void EvaluateConditionCollection(const CConditionCollection& block, CTextParser& engine,
                                             const CDictionary* fields) = 0;
    // Runs a loop block once for each record of the loop's data; a loop name the content does not
    // know writes nothing.
    virtual void EvaluateLoop(const CConditionCollection& block, CTextParser& engine) = 0;
};

class CReportContent : public IVXReportContent {
public:
    void Init(const Dao::Database& database, std::shared_ptr<IVXFormula> formula, std::shared_ptr<CReport> report,
              Automation::IProgress* progress) override;
    void EvaluateConditionCollection(const CConditionCollection& block, CTextParser& engine,
                                     const CDictionary* fields) override;
    // The page the sponsor's picture is put beside (see modReport::CompetitionVariables); empty
    // for an export that shows no picture.
    void SetPictureTarget(const QString& targetPath) { m_pictureTarget = targetPath; }

protected:
    // The percent of a loop's count-th of total records (counted from 1).
    void ReportProgress(int count, int total) const;

    // The parameter string's blocks as the scoring dialog writes them. They are outside input (a
    // stored entry, a file), so each is read by the scoring runs' filter rules and only the text
    // rebuilt from them is ever put into a statement; anything else fails the export.
    // The "TaskList" main part as a whole number.
    int32_t TaskKey() const;
    // The "TaskList" main part as a condition on tasPk; empty for every task.
    QString TaskCondition() const;
    // The "PilotFilter" main part; empty for every pilot.
    QString PilotFilter() const;
    // The main part and the attributes of a block; empty texts when the block is absent.
    QString Block(const QString& key, QString* attribute1 = nullptr, QString* attribute2 = nullptr) const;

    Dao::Database m_database;
    std::shared_ptr<IVXFormula> m_formula;
    std::shared_ptr<CReport> m_report;
    Automation::IProgress* m_progress = nullptr;
    QString m_pictureTarget;
};

} // namespace VXExport
