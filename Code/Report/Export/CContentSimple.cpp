// The content of "Simple" entries (see CContentSimple.h).
#include "CContentSimple.h"

#include "CCondition.h"
#include "modReport.h"

namespace VXExport {

CDictionary CContentSimple::VariablesDictionary()
{
    return modReport::CompetitionVariables(m_database, *m_report, m_pictureTarget);
}

void CContentSimple::EvaluateLoop(const CConditionCollection& block, CTextParser& engine)
{
    // The statement is the catalogue's own, which the installation ships; the record layer opens
    // only statements that read.
    Dao::Recordset rs = m_database.OpenRecordset(m_report->Parameter(), Dao::dbOpenSnapshot);
    if (!rs.EOF_()) {
        rs.MoveLast();
        rs.MoveFirst();
    }
    const int total = rs.RecordCount();
    const modReport::RecordKeys keys(rs, modReport::TableWord(rs.Name()));
    for (int count = 1; !rs.EOF_(); ++count, rs.MoveNext()) {
        ReportProgress(count, total);
        const CDictionary fields = keys.Fill(rs);
        EvaluateConditionCollection(block, engine, &fields);
    }
    rs.Close();
}

} // namespace VXExport
