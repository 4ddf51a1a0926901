// The errors of the data store: the public numbers its callers test (EnumError), the codes by
// which record handlers refuse a save inside the library (EnumInternalError), how a code becomes
// a number, and the helpers that raise a failure with its cause's chain text.
#pragma once

#include <Automation/Error.h>

#include <QString>

#include <cstdint>

namespace VXDatabase {

enum EnumError : int32_t {
    enumErrorOK = 0,
    enumErrorFileWrongType = Automation::vbObjectError + 513,
    enumErrorFileWrongVersion = Automation::vbObjectError + 514,
    enumErrorRecordsetExists = Automation::vbObjectError + 515,
    enumErrorUndefinedDataObject = Automation::vbObjectError + 516,
    enumErrorOverwriteNotSupported = Automation::vbObjectError + 517,
    enumErrorDeleteDataObject = Automation::vbObjectError + 518,
    enumErrorPilotSignExists = Automation::vbObjectError + 519,
    enumErrorPilotIDExists = Automation::vbObjectError + 520,
    enumErrorRename = Automation::vbObjectError + 521,
    enumErrorCreate = Automation::vbObjectError + 522,
    enumErrorOpen = Automation::vbObjectError + 523,
    enumErrorClose = Automation::vbObjectError + 524,
    enumErrorAddDataObject = Automation::vbObjectError + 525,
    enumErrorGetDataObject = Automation::vbObjectError + 526,
    enumErrorUpdateDataObject = Automation::vbObjectError + 527,
    enumErrorGetDataObjectCollection = Automation::vbObjectError + 528,
    enumErrorUpdateDataObjectCollection = Automation::vbObjectError + 529,
    enumErrorFileNoVexalMDB = Automation::vbObjectError + 530,
    enumErrorUpdatePilot = Automation::vbObjectError + 531,
    enumErrorTurnpointIDExists = Automation::vbObjectError + 532,
    enumErrorCompress = Automation::vbObjectError + 533,
    enumErrorResultNotFound = Automation::vbObjectError + 534,
    enumErrorFunctionNotSupported = Automation::vbObjectError + 535,
    enumErrorPilotNotFound = Automation::vbObjectError + 536,
    enumErrorDeleteRefToCompetition = Automation::vbObjectError + 537,
    enumErrorDeleteRefToPilot = Automation::vbObjectError + 538,
    enumErrorImportVexal3WrongFile = Automation::vbObjectError + 539,
    enumErrorImportXML = Automation::vbObjectError + 540,
    // A save whose handler stored nothing and gave no key (an origin of an unknown nation).
    enumErrorDataObjectNotStored = Automation::vbObjectError + 541,
    // A record that the course of a task uses (a turnpoint) is not deleted.
    enumErrorDeleteRefToTask = Automation::vbObjectError + 542,
    // A pilot record agrees alike with two or more pilots of the file (two "Hans Meier" of two
    // IDs, the record of neither's ID or birthday): which one it is cannot be told.
    enumErrorPilotTie = Automation::vbObjectError + 543,
    // A turnpoint record agrees alike with two or more turnpoints of the file (two "Hill" of one
    // region and position type, IDs H1 and H2, the record of no ID): which place it is cannot be told.
    enumErrorTurnpointTie = Automation::vbObjectError + 544,
};

enum EnumInternalError : int32_t {
    enumInternalErrorOK = 0,
    enumInternalErrorRecordsetExists = 3,
    enumInternalErrorPilotSignExists = 7,
    enumInternalErrorPilotIDExists = 8,
    enumInternalErrorTurnpointIDExists = 20,
    enumInternalErrorResultNotFound = 22,
    enumInternalErrorFunctionNotSupported = 23,
    enumInternalErrorPilotNotFound = 24,
    enumInternalErrorDeleteRefToCompetition = 25,
    enumInternalErrorDeleteRefToPilot = 26,
    enumInternalErrorDeleteRefToTask = 30,
    enumInternalErrorPilotTie = 31,
    enumInternalErrorTurnpointTie = 32,
};

// The public number of a handler's refusal: the base plus 512 plus the code, so each code maps
// onto the EnumError member of the same name.
constexpr int32_t ErrorNumber(EnumInternalError code)
{
    return Automation::vbObjectError + 512 + code;
}

// "VXDatabase.<class>.<member>", the source of every error the library raises.
QString ErrorSource(const QString& className, const QString& member);

// The chain text of the exception being handled: that of an Automation::Error as it stands;
// any other exception is reported as an internal error (51) with its message, so no cause is
// lost on the way to the user. Call only inside a catch block.
QString CurrentErrorText();

// Raises a failure error of a public operation: its own number and source, its fixed text and
// the cause's chain text appended last. Call only inside a catch block.
[[noreturn]] void RaiseFailure(int32_t number, const QString& source, const QString& text);

} // namespace VXDatabase
