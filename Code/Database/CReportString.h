// The report string record: a text offered as a report's title, comment or status, found by
// its category together with its text. The category is not checked: the program decides which
// categories it offers.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class CReportString : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    // Deleting a key that no row has is no error.
    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
};

} // namespace VXDatabase
