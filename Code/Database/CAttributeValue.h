// The attribute value record: one text a pilot can hold for an attribute, found by the
// attribute's name together with the text; a value of an attribute not yet stored adds the
// attribute. Deleting a value removes every reference to it, and is refused while a pilot's
// value slot holds it unless references may be deleted.
#pragma once

#include "CRecordHandler.h"

#include <Automation/Variant.h>
#include <Dao/Database.h>

namespace VXDatabase {

// The key of the value of the stored attribute (a key of this file) that the rule of the same
// record calls the text, added where the attribute has none: for a pilot's slot, whose attribute
// is the one the competition's slot holds, never looked up again by its name.
int32_t FindOrAddValueOf(const Dao::Database& db, const Automation::Variant& attribute, const Automation::Variant& text);

class CAttributeValue : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    // Reads attName and avaValue only, so a pilot attribute object is accepted as well.
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
};

} // namespace VXDatabase
