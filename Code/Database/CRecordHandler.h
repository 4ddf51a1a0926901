// The contract of the record handlers: one small class per record kind that applies the kind's
// persistence rules to the open file. A handler answers a save or a delete with a key, Null, or
// a refusal code; only the public operations of CDatabase raise refusals as errors.
#pragma once

#include "CDataObject.h"
#include "CDataObjectCollection.h"
#include "EnumError.h"

namespace VXDatabase {

class CDatabase;

enum EnumUpdate : int32_t { enumUpdateNew = 1, enumUpdateModify = 2 };
// When another row holds the record's natural key: Force writes the record into that row, which
// keeps its key and whatever refers to it; RaiseError refuses; ReturnPk answers that row's key.
enum EnumOverwriteMode : int32_t { enumOverwriteForce = 1, enumOverwriteRaiseError = 2, enumOverwriteReturnPk = 3 };

// What a handler's Update or Delete returns: the key of the row written or found, Null (no row
// and no key), or a refusal by rule.
class HandlerResult {
public:
    enum Kind { KeyValue, NullValue, ErrorValue };

    static HandlerResult Key(int32_t key) { return HandlerResult(KeyValue, key); }
    static HandlerResult Null() { return HandlerResult(NullValue, 0); }
    static HandlerResult Error(EnumInternalError code) { return HandlerResult(ErrorValue, code); }

    Kind kind() const { return m_kind; }
    bool IsKey() const { return m_kind == KeyValue; }
    bool IsNull() const { return m_kind == NullValue; }
    bool IsError() const { return m_kind == ErrorValue; }
    int32_t KeyOf() const { return m_kind == KeyValue ? m_value : 0; }
    EnumInternalError Code() const { return static_cast<EnumInternalError>(m_kind == ErrorValue ? m_value : 0); }
    friend bool operator==(const HandlerResult&, const HandlerResult&) = default;

private:
    HandlerResult(Kind kind, int32_t value) : m_kind(kind), m_value(value) {}
    Kind m_kind;
    int32_t m_value;
};

class CRecordHandler {
public:
    explicit CRecordHandler(CDatabase* owner) : m_objCDatabase(owner) {}
    virtual ~CRecordHandler() = default;
    CRecordHandler(const CRecordHandler&) = delete;
    CRecordHandler& operator=(const CRecordHandler&) = delete;

    // The owner; a back reference that never keeps the owner alive.
    CDatabase* m_objCDatabase;

    virtual HandlerResult Delete(int32_t lPk, bool bDeleteReferences) = 0;
    virtual HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) = 0;
};

class CCollectionHandler {
public:
    explicit CCollectionHandler(CDatabase* owner) : m_objCDatabase(owner) {}
    virtual ~CCollectionHandler() = default;
    CCollectionHandler(const CCollectionHandler&) = delete;
    CCollectionHandler& operator=(const CCollectionHandler&) = delete;

    CDatabase* m_objCDatabase;

    // Replaces the parent's rows by the collection's members; returns 0.
    virtual int32_t Update(CDataObjectCollection& dcobj) = 0;
};

} // namespace VXDatabase
