// The result record of one pilot in one task. Result rows are never added one by one: the row
// of every pilot and task pair exists from the moment the pilot or the task was added, and a
// save only fills it, found by the pilot and the task rather than by the object's own key, so
// a result taken from another file fills the row of the same pair here.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class CResult : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    // Results go only with their pilot or task: refused as not supported.
    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    // lOverwriteMode is not read; a request for a new row is refused as not supported.
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
};

} // namespace VXDatabase
