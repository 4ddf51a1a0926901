// Report strings found or added by category and text.
#include "CReportString.h"

#include "CDatabase.h"
#include "HandlerTools.h"
#include "modValues.h"

using namespace Automation;

namespace VXDatabase {

// The statement removes whatever rows carry the key, and the answer is 0 rather than the key
// deleted.
HandlerResult CReportString::Delete(int32_t lPk, bool)
{
    m_objCDatabase->DatabaseObject().Execute(QStringLiteral("DELETE FROM tblReportString WHERE rstPk=?1"),
                                             {Variant(lPk)});
    return HandlerResult::Key(0);
}

HandlerResult CReportString::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    // Takes the lowest key among rows whose category and text both match; IS lets a Null match a
    // Null, and both values pass through SearchText first.
    const Variant found = FirstKey(
        db,
        QStringLiteral("SELECT rstPk FROM tblReportString WHERE rstCategory IS ?1 AND rstText IS ?2 ORDER BY rstPk"),
        {SearchText(dobj.Fields("rstCategory")->Value()), SearchText(dobj.Fields("rstText")->Value())});
    const Variant own = dobj.Item(1)->Value();
    SaveTarget target{mode, own};
    // Only a match other than the record's own row goes to the overwrite mode, and an answer from
    // ResolveClash ends the save before anything is written.
    if (IsAnotherRow(found, mode, own))
        if (const auto answer = ResolveClash(lOverwriteMode, found, target))
            return *answer;

    Dao::Recordset rs = OpenRowToSave(db, QStringLiteral("tblReportString"), QStringLiteral("rstPk"), target);
    rs.Fields("rstCategory").setValue(dobj.Fields("rstCategory")->Value());
    rs.Fields("rstText").setValue(dobj.Fields("rstText")->Value());
    return SaveRow(rs);
}

} // namespace VXDatabase
