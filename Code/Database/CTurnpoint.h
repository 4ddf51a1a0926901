// The turnpoint record of the file's turnpoint catalogue. A turnpoint is found by its name,
// origin and position type, and its ID where both hold one; a record two turnpoints fit alike
// (two "Hill" of two IDs, the record of none) is refused naming both (enumErrorTurnpointTie),
// never given to the lower key. Its identifier is unique in the file on its own, under every
// overwrite mode, so a forced overwrite changes the turnpoint of the same name in place but never
// stores a second holder of an identifier. Origin and map datum are found or added by name.
#pragma once

#include "CRecordHandler.h"

namespace VXDatabase {

class CTurnpoint : public CRecordHandler {
public:
    using CRecordHandler::CRecordHandler;

    // Task turnpoints that use the turnpoint are not looked at.
    HandlerResult Delete(int32_t lPk, bool bDeleteReferences) override;
    HandlerResult Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode) override;
};

} // namespace VXDatabase
