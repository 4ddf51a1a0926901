// The attribute value record: one text a pilot can hold for an attribute, found by the
// attribute's name together with the text; a value of an attribute not yet stored adds the
// attribute. Deleting a value removes every reference to it, and is refused while a pilot's
// value slot holds it unless references may be deleted.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class CAttributeValue : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    // Reads attName and avaValue only, so a pilot attribute object is accepted as well.
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
};

} // namespace VXDatabase
