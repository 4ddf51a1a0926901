// Adding an entry to the report catalogue (see CReportCollection.h).
#include "CReportCollection.h"

std::shared_ptr<CReport> CReportCollection::Add(const QString& strModule, const QString& strContent,
                                                EnumReportDatabaseType lDBType, const QString& strName,
                                                const QString& strComment, int32_t lID, int32_t lFormulaID,
                                                const QString& strFile, const QString& strParameter,
                                                const QString& strDialog)
{
    // Title, Subtitle, Message, Status, FilterText and FormulaText are not set here and start
    // empty.
    auto report = std::make_shared<CReport>();
    report->setModule(strModule);
    report->setContent(strContent);
    report->setName(strName);
    report->setComment(strComment);
    report->setFile(strFile);
    report->setParameter(strParameter);
    report->setDBType(lDBType);
    report->setID(lID);
    report->setFormulaID(lFormulaID);
    report->setDialog(strDialog);
    // Keyed by the ID's decimal text, so ID 12 is found as "12". A duplicate ID fails here, before
    // anything is returned, and the entry made above is then dropped.
    m_entries.Add(report, QString::number(lID));
    return report;
}
