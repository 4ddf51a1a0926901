// Results written into the row of their pilot and task, with the map datum found or added by name.
#include "CResult.h"

#include "CDatabase.h"
#include "HandlerTools.h"

using namespace Automation;

namespace VXDatabase {

HandlerResult CResult::Delete(int32_t, bool)
{
    return HandlerResult::Error(enumInternalErrorFunctionNotSupported);
}

HandlerResult CResult::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode)
{
    // Refused before any datum is looked up or added.
    if (mode == enumUpdateNew)
        return HandlerResult::Error(enumInternalErrorFunctionNotSupported);

    Variant datum = Variant::Null();
    const Variant datumName = dobj.Fields("gedName")->Value();
    // A datum name counts as given unless it is Null, Empty or an empty string; the CGeoDate
    // handler then answers the key of the datum found or added, and KeyOf turns any other answer
    // into 0.
    if (!datumName.IsNull() && !datumName.IsEmpty() && !(datumName.IsString() && datumName.StringValue().isEmpty())) {
        CDataObjectPtr geoDate = m_objCDatabase->CreateDataObject(QStringLiteral("doGeoDate"));
        geoDate->FillFieldsFrom(dobj);
        const HandlerResult found =
            m_objCDatabase->Handler(QStringLiteral("CGeoDate")).Update(enumUpdateNew, *geoDate, enumOverwriteReturnPk);
        datum = Variant(found.KeyOf());
    }

    Dao::Recordset rs = m_objCDatabase->DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT * FROM tblResult WHERE pilPk=?1 AND tasPk=?2 ORDER BY resPk"), Dao::dbOpenDynaset,
        {dobj.Fields("pilPk")->Value(), dobj.Fields("tasPk")->Value()});
    // Without a row for the pair nothing is edited, though a datum named above may already have
    // been added.
    if (rs.EOF_()) {
        rs.Close();
        return HandlerResult::Error(enumInternalErrorResultNotFound);
    }
    rs.Edit();
    dobj.SaveToDAORecordset(rs);
    // Set after SaveToDAORecordset, so the resolved key, or Null without a name, replaces whatever
    // the object carried.
    rs.Fields("geoPk").setValue(datum);
    return SaveRow(rs);
}

} // namespace VXDatabase
