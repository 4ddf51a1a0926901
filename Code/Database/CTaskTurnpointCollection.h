// All turnpoint rows of one task, replaced as a whole by the members of a collection: the
// task's former rows are deleted and every member is appended as a new row, in collection
// order. The course order is carried by ttpNr, never by the keys.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class CTaskTurnpointCollection : public CCollectionHandler {
public:
    using CCollectionHandler::CCollectionHandler;

    int32_t Update(CDataObjectCollection& dcobj) override;
};

} // namespace VXDatabase
