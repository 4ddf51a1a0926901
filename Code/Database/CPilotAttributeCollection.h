// All attribute rows of one pilot, replaced as a whole by the members of a collection: the
// pilot's former rows are deleted and every member is stored as a new row, its value found or
// added on the way.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class CPilotAttributeCollection : public CCollectionHandler {
public:
    using CCollectionHandler::CCollectionHandler;

    int32_t Update(CDataObjectCollection& dcobj) override;
};

} // namespace VXDatabase
