// The attribute record: a user-defined property by which a competition classifies its pilots,
// found by name. Deleting one removes its values with every reference to them (the pilots'
// value slots, their attribute rows, the competition's attribute slots); while a pilot's slot
// still holds one of its values the deletion is refused unless references may be deleted.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class CAttribute : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
};

} // namespace VXDatabase
