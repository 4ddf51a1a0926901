// What the record forms' binder needs of a position control: it finds the control among a
// form's widgets by this type (qobject_cast or dynamic_cast to IVXPositionControl) rather than
// by a member name, and fills, saves and checks it with the form's data object and the field
// name of the control's Tag text ("trnPositionType" gives the fields of prefix "trn").
//
// Fill and Save let every error of the data object through (Fill wraps it, see
// VXPositionControl.h); CheckTypesAndRequired answers 0 (valid, also when the control is
// disabled), 1 (a required box is blank) or 2 (a box holds a wrong value, CheckErrorText says
// which), and has moved the focus to the failing box by then.
#pragma once

#include <QString>
#include <QtPlugin>

#include <cstdint>

namespace VXDatabase {
class CDataObject;
}

class IVXPositionControl {
public:
    virtual ~IVXPositionControl() = default;

    virtual void Fill(VXDatabase::CDataObject& dobj, const QString& strShorten) = 0;
    virtual void Save(VXDatabase::CDataObject& dobj, const QString& strShorten) = 0;
    virtual int32_t CheckTypesAndRequired() = 0;
    virtual QString CheckErrorText() const = 0;
    virtual bool Modified() const = 0;
    // The datum and UTM zone of the position last saved become the defaults of the next position
    // typed. The form calls it once the record is stored, never after a save into a copy (a
    // preview); a result's landing is never a default.
    virtual void TakeAsDefaults() = 0;
    virtual void Unload() = 0;
};

#define IVXPositionControl_iid "Vexal.IVXPositionControl/1.0"
Q_DECLARE_INTERFACE(IVXPositionControl, IVXPositionControl_iid)
