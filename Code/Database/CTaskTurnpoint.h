// One task turnpoint row: an entry of a task's ordered course, naming the task and the
// catalogue turnpoint with the entry's own settings. It is stored as it comes, without any
// search by natural key: a task may pass the same turnpoint twice.
#pragma once

#include "CTableHandler.h"

namespace VXDatabase {

class CTaskTurnpoint : public CTableHandler {
public:
    explicit CTaskTurnpoint(CDatabase* owner) : CTableHandler(owner, QStringLiteral("tblTaskTurnpoint")) {}

    // lOverwriteMode is not read. A new row gets a new key: the object's ttpPk is set to Null.
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
};

} // namespace VXDatabase
