// The task record with its parameter string for the competition's formula. Every pilot and
// task pair has exactly one result row: a new task gives every pilot an empty one, and a task
// is deleted together with its results.
#pragma once

#include "CTableHandler.h"

namespace VXDatabase {

class CTask : public CTableHandler {
public:
    explicit CTask(CDatabase* owner) : CTableHandler(owner, QStringLiteral("tblTask")) {}

    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    // lOverwriteMode is not read: tasks have no natural key.
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
    // One result row per pilot, in the pilots' table order, holding only the pilot and the task.
    void AddResultsForTask(int32_t pkTask);
    void DeleteResultsForTask(int32_t pkTask);
};

} // namespace VXDatabase
