// The pilot record. A pilot is refused or resolved as a duplicate in a fixed order: by its
// names (with global identifier and birthday where given), then by its competition number and
// by its global identifier, which must each be unique in the file. Its glider, origin and four
// attribute values are found or added by name; a new pilot gets one result row for every task.
#pragma once

#include "CRecordHandler.h"
#include "SameRecord.h"

#include <array>

namespace VXDatabase {

class CPilot : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    // Deletes the pilot's results and then the pilot; its attribute rows, glider, origin and
    // values stay.
    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;

    // Each search answers the key of another pilot, or 0; exclude is the pilot's own key.
    int32_t FindDuplicatePilot(const CDataObject& dobj, const Automation::Variant& exclude) const;
    // Which pilot of the file, other than exclude, the record is: one, none, or a tie. A save of
    // the stored pilot exclude is refused by none the stored one agrees with already
    // (SameRecord::DecideSave).
    SameRecord::Decision DecidePilot(const CDataObject& dobj, const Automation::Variant& exclude) const;

private:
    int32_t FindDuplicatePilotNumber(const CDataObject& dobj, const Automation::Variant& exclude) const;
    int32_t FindDuplicatePilotID(const CDataObject& dobj, const Automation::Variant& exclude) const;
    // The key of the value of slot 1 to 4, found or added; Null for a slot without value.
    Automation::Variant ResolveAttributeValue(const CDataObject& dobj, int slot);
    // Brings the pilot's attribute rows in line with the values of its four slots.
    // clears: a slot left empty drops the value of the competition's attribute there.
    void UpdatePilotAttributes(int32_t pilot, const std::array<Automation::Variant, 4>& slotValues, bool clears);
};

} // namespace VXDatabase
