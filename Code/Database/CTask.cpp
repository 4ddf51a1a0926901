// Tasks, their formula parameter rows and the result rows that come and go with them.
#include "CTask.h"

#include "CDatabase.h"

using namespace Automation;

namespace VXDatabase {

HandlerResult CTask::Delete(int32_t lPk, bool bDeleteReferences)
{
    DeleteResultsForTask(lPk);
    // The course and the formula parameters go with the task, as a relation of the schema would
    // take them: rows of no task are read by nothing and only cloud the file's checks.
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    db.Execute(QStringLiteral("DELETE FROM tblTaskTurnpoint WHERE tasPk=?1"), {Variant(lPk)});
    db.Execute(QStringLiteral("DELETE FROM tblFormulaTask WHERE tasPk=?1"), {Variant(lPk)});
    return CTableHandler::Delete(lPk, bDeleteReferences);
}

HandlerResult CTask::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode)
{
    const HandlerResult stored = CTableHandler::Update(mode, dobj, lOverwriteMode);
    const int32_t key = stored.KeyOf();

    // A competition without formula fails here (Null), rather than filing the parameters
    // under no formula.
    const int32_t formula = CLng(m_objCDatabase->CompetitionObject()->Fields("comFormulaID")->Value());
    Dao::Recordset rs = m_objCDatabase->DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT * FROM tblFormulaTask WHERE tasPk=?1 AND fotFormulaID=?2 ORDER BY fotPk"),
        Dao::dbOpenDynaset, {Variant(key), Variant(formula)});
    if (rs.EOF_())
        rs.AddNew();
    else
        rs.Edit();
    rs.Fields("tasPk").setValue(Variant(key));
    if (dobj.HasField("fotParameter"))
        rs.Fields("fotParameter").setValue(dobj.Fields("fotParameter")->Value());
    rs.Fields("fotFormulaID").setValue(Variant(formula));
    rs.Update();
    rs.Close();

    if (mode != enumUpdateModify)
        AddResultsForTask(key);
    return HandlerResult::Key(key);
}

void CTask::AddResultsForTask(int32_t pkTask)
{
    m_objCDatabase->DatabaseObject().Execute(
        QStringLiteral("INSERT INTO tblResult (pilPk, tasPk) SELECT pilPk, ?1 FROM tblPilot ORDER BY pilPk"),
        {Variant(pkTask)});
}

void CTask::DeleteResultsForTask(int32_t pkTask)
{
    m_objCDatabase->DatabaseObject().Execute(QStringLiteral("DELETE FROM tblResult WHERE tasPk=?1"), {Variant(pkTask)});
}

} // namespace VXDatabase
