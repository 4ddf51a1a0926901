// What every export content shares (see IVXReportContent.h).
#include "IVXReportContent.h"

#include "CCondition.h"
#include "CTextParser.h"

#include <CTagParser.h>
#include <modScoringFilter.h>

#include <Automation/Error.h>

namespace VXExport {

void CReportContent::Init(const Dao::Database& database, std::shared_ptr<IVXFormula> formula,
                          std::shared_ptr<CReport> report, Automation::IProgress* progress)
{
    m_database = database;
    m_formula = std::move(formula);
    m_report = std::move(report);
    m_progress = progress;
}

void CReportContent::EvaluateConditionCollection(const CConditionCollection& block, CTextParser& engine,
                                                 const CDictionary* fields)
{
    if (!engine.CheckBlock(block, fields))
        return;
    for (const std::shared_ptr<CCondition>& item : block) {
        if (!engine.CheckItem(*item, fields))
            continue;
        if (item->ConditionCollection())
            EvaluateConditionCollection(*item->ConditionCollection(), engine, fields);
        else
            engine.WriteItem(*item, fields);
    }
}

void CReportContent::ReportProgress(int count, int total) const
{
    if (m_progress && total > 0)
        m_progress->SetInfo(static_cast<double>(count) / total * 100.0);
}

QString CReportContent::Block(const QString& key, QString* attribute1, QString* attribute2) const
{
    QString main;
    CTagParser().GetBlock(key, m_report->Parameter(), main, attribute1, attribute2);
    return main;
}

int32_t CReportContent::TaskKey() const
{
    const QString text = Block(QStringLiteral("TaskList")).trimmed();
    bool ok = false;
    const int32_t key = text.toInt(&ok);
    if (!ok)
        Automation::Raise(Automation::errTypeMismatch, QStringLiteral("VXExport.CReportContent.TaskKey"),
                          QStringLiteral("The task of the report parameter is no task key: '%1'").arg(text));
    return key;
}

QString CReportContent::TaskCondition() const
{
    return modScoringFilter::TaskFilterText(modScoringFilter::TaskFilterKeys(Block(QStringLiteral("TaskList"))));
}

QString CReportContent::PilotFilter() const
{
    return modScoringFilter::PilotFilter(Block(QStringLiteral("PilotFilter")));
}

} // namespace VXExport
