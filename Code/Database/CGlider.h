// The glider record and its manufacturer. A glider is found by its name together with its
// manufacturer, which is itself found by name; a manufacturer exists only through its gliders:
// the first glider that names it adds it, the deletion of its last glider removes it.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class CGlider : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
};

} // namespace VXDatabase
