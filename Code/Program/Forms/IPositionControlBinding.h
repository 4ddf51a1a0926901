// What the binder and the record-form controller need of the position entry control: showing and
// writing the position fields of a record, checking the input and telling whether it changed.
// The binder finds the control on a form by this interface, not by its class.
#pragma once

#include <CDataObject.h>

#include <QString>

#include <cstdint>

class IPositionControlBinding {
public:
    virtual ~IPositionControlBinding() = default;
    // The fields are those whose names start with the first three letters of fieldName.
    virtual void Fill(VXDatabase::CDataObject& dobj, const QString& fieldName) = 0;
    virtual void Save(VXDatabase::CDataObject& dobj, const QString& fieldName) = 0;
    // 0 passed, 1 a required value missing, 2 a value of the wrong form; on 1 or 2 the control
    // has put the focus on the offending box and keeps the message.
    virtual int32_t CheckTypesAndRequired() = 0;
    virtual QString CheckErrorText() const = 0;
    virtual bool Modified() const = 0;
    virtual void Unload() = 0;
};
