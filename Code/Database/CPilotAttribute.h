// One pilot attribute row: a value the pilot holds, beside the four value slots of its pilot
// row. The row has no natural key of its own; its value is found or added by attribute name
// and text, and the answer is that value's key, not the row's.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class CPilotAttribute : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    // lOverwriteMode is not read: a pilot may hold any value once per row.
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
};

} // namespace VXDatabase
