// The map datum record (geodetic date), found by its name. The handler writes the name only:
// a datum's ellipsoid and shift parameters come with the template or an import, never with a
// record that merely names its datum.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class CGeoDate : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
};

} // namespace VXDatabase
