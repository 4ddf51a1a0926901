// The origin record: a region of a nation. Within one nation neither a region's name nor its
// short form may repeat. A nation given only by its three-letter code is looked up first; an
// unknown code stores nothing and answers Null, so that pilots and turnpoints of that nation
// are kept without an origin.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class COrigin : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    // Sets the object's natPk when it finds the nation by its code.
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
};

} // namespace VXDatabase
