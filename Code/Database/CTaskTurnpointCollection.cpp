// A task's turnpoint rows rewritten from a collection.
#include "CTaskTurnpointCollection.h"

#include "CDatabase.h"

using namespace Automation;

namespace VXDatabase {

int32_t CTaskTurnpointCollection::Update(CDataObjectCollection& dcobj)
{
    // The rows belong to the task named by the selector value; the column is fixed here, so no
    // field name from the collection ever becomes part of the statement.
    m_objCDatabase->DatabaseObject().Execute(QStringLiteral("DELETE FROM tblTaskTurnpoint WHERE tasPk=?1"),
                                             {Variant(dcobj.SelectorValue())});
    CRecordHandler& member = m_objCDatabase->Handler(QStringLiteral("CTaskTurnpoint"));
    for (const CDataObjectPtr& dobj : dcobj)
        member.Update(enumUpdateNew, *dobj, enumOverwriteForce);
    return 0;
}

} // namespace VXDatabase
