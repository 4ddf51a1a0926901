// The plain persistence of a record kind: the row of the kind's table written from the data
// object's same-named fields, found by the object's key for a modify, appended for a new record,
// deleted by key. The kinds whose rules go further (natural keys, references by name, cascades)
// build on it.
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

// A parent's child rows replaced by the members of a collection, each stored as a new record
// through the member kind's handler.
class CTableCollectionHandler : public CCollectionHandler {
public:
    CTableCollectionHandler(CDatabase* owner, QString table, QString memberHandler)
        : CCollectionHandler(owner), m_table(std::move(table)), m_memberHandler(std::move(memberHandler))
    {
    }

    int32_t Update(CDataObjectCollection& dcobj) override;

private:
    QString m_table;
    QString m_memberHandler;
};

} // namespace VXDatabase
