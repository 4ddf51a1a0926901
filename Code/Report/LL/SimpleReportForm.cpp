// A simple report (see SimpleReportForm.h).
#include "SimpleReportForm.h"

#include "modLLTools.h"

#include <Automation/Variant.h>

using namespace modReportData;

void SimpleReportForm::DoReport(const Dao::Database& objDatabase)
{
    try {
        Run(objDatabase);
    } catch (const Automation::Error& error) {
        Abandon({&m_rows, &m_competition});
        modLLTools::RaiseReportFailure(error, QStringLiteral("SimpleReportForm"), m_report.Name());
    }
}

void SimpleReportForm::Run(const Dao::Database& database)
{
    const QString statement = m_report.Parameter();
    ll.StartVariables();
    DefineReportVariables(ll, database, m_report, m_reportDir, m_environment, m_competition);
    ll.StartFields();
    DefineFields(ll, database, m_rows, statement);
    if (IsDesign()) {
        CloseRecordsets({&m_rows, &m_competition});
        Design();
        return;
    }
    StartJob();
    DefineReportVariables(ll, database, m_report, m_reportDir, m_environment, m_competition);
    NewPage();
    Dao::Recordset& rows = *m_rows;
    if (!(rows.BOF() && rows.EOF_()))
        rows.MoveFirst();
    int i = 1;
    while (!rows.EOF_() && WithinPages()) {
        DefineFields(ll, database, m_rows, m_report.Parameter());
        PrintRepeated();
        Progress(static_cast<int>(Automation::RoundHalfEven(static_cast<double>(i) / rows.RecordCount() * 100.0)));
        rows.MoveNext();
        ++i;
    }
    FinishJob(m_competition);
    CloseRecordsets({&m_rows, &m_competition});
}
