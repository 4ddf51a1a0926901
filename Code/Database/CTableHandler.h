// The plain persistence of a record kind: the row of the kind's table written from the data
// object's same-named fields, found by the object's key for a modify, appended for a new record,
// deleted by key. The kinds whose rules go further build on it.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class CTableHandler : public CRecordHandler {
public:
    CTableHandler(CDatabase* owner, QString table) : CRecordHandler(owner), m_table(std::move(table)) {}

    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;

    const QString& Table() const { return m_table; }

protected:
    QString m_table;
};

} // namespace VXDatabase
