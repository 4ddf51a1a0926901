// The single competition (or catalogue) record. Saving it also keeps what depends on it in
// line: the names of the four attribute slots are resolved to attributes (added when new), the
// parameter string is kept per formula so that switching back to a formula finds its old
// parameters, every task gets a parameter row for the competition's formula, and a change of
// the slot attributes reloads every pilot's value slots. The record cannot be added or deleted.
#pragma once

#include "CRecordHandler.h"

namespace Dao {
class Recordset;
}

namespace VXDatabase {

class CCompetition : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    // Sets every pilot's four value slots to its value of the attribute the competition names
    // in that slot, from the pilot's attribute rows; a slot without attribute becomes empty.
    // vrsCompetition stands on the competition row; without it the stored row is read.
    void LoadPilotAttributeValues(Dao::Recordset* vrsCompetition = nullptr);
    // Fills the four slots of a pilot read from another file (attName1..4, avaValue1..4) with
    // this file's attribute names and that file's values of them; returns 0.
    int32_t LoadPilotAttributeValue(CDataObject& dobjPilot, CDatabase& objAnotherDatabase);
    // Modify only; in a catalogue it sets the object's comDateTo to today.
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
    // The record is never deleted: refused as not supported.
    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;

private:
    // The key of the attribute named in slot 1 to 4: held (the slot's stored attribute) while the
    // name is its name under the fold, else the attribute of that name, found or added; Null for
    // an empty slot.
    Automation::Variant FindOrAddAttribute(const CDataObject& dobj, int slot, const Automation::Variant& held);
    void UpdateFormulaCompetitionRow(const CDataObject& dobj);
};

} // namespace VXDatabase
