// Origins found or added by nation and region name or short form.
#include "COrigin.h"

#include "CDatabase.h"
#include "HandlerTools.h"
#include "NaturalKey.h"
#include "modValues.h"

#include <string_view>

using namespace Automation;

namespace VXDatabase {

HandlerResult COrigin::Delete(int32_t lPk, bool)
{
    Dao::Recordset rs = m_objCDatabase->DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT * FROM tblOrigin WHERE oriPk=?1"), Dao::dbOpenDynaset, {Variant(lPk)});
    rs.Delete();
    rs.Close();
    return HandlerResult::Key(0);
}

HandlerResult COrigin::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    const CFieldPtr& nation = dobj.Fields("natPk");
    if ((nation->Value().IsNull() || nation->Value().IsEmpty()) && dobj.HasField("natCode3")
        && !dobj.Fields("natCode3")->Value().IsNull()) {
        const Variant found =
            FirstKey(db, QStringLiteral("SELECT natPk FROM tblNation WHERE natCode3 IS ?1 ORDER BY natPk"),
                     {SearchText(dobj.Fields("natCode3")->Value())});
        if (found.IsNull())
            return HandlerResult::Null();
        nation->setValue(found);
    }

    const Variant own = dobj.Item(1)->Value();
    SaveTarget target{mode, own};
    // The region's name and its short form are each unique within the nation; after a forced
    // overwrite by name the short form is not searched again.
    const struct {
        const char* column;
        bool searched;
    } searches[] = {
        {"oriRegion", true},
        {"oriRegionShort", dobj.HasField("oriRegionShort") && !IsBlank(dobj.Fields("oriRegionShort")->Value())},
    };
    for (const auto& search : searches) {
        if (!search.searched)
            continue;
        // The region by the natural key of its table, so that the exchange documents' spelling
        // of its name finds it; the short form as written.
        const Variant found =
            search.column == std::string_view("oriRegion")
                ? NaturalKey::FindSame(db, u"tblOrigin", QStringLiteral("oriPk"),
                                       {nation->Value(), dobj.Fields(search.column)->Value()}, Variant::Null())
                : FirstKey(db,
                           QStringLiteral("SELECT oriPk FROM tblOrigin WHERE natPk IS ?1 AND ")
                               + QLatin1String(search.column) + QStringLiteral(" IS ?2 ORDER BY oriPk"),
                           {nation->Value(), SearchText(dobj.Fields(search.column)->Value())});
        if (!IsAnotherRow(found, mode, own))
            continue;
        if (const auto answer = ResolveClash(lOverwriteMode, found, target))
            return *answer;
        if (target.forced)
            break;
    }

    Dao::Recordset rs = OpenRowToSave(db, QStringLiteral("tblOrigin"), QStringLiteral("oriPk"), target);
    for (const char* name : {"oriRegion", "oriRegionShort", "natPk"})
        if (dobj.HasField(name))
            rs.Fields(name).setValue(dobj.Fields(name)->Value());
    const HandlerResult saved = SaveRow(rs);
    MarkOverwritten(*m_objCDatabase, QStringLiteral("tblOrigin"), QStringLiteral("oriPk"), target);
    return saved;
}

} // namespace VXDatabase
