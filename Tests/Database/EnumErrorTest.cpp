// How the data store numbers its errors and chains their causes.
#include <EnumError.h>

#include "VBAssert.h"

#include <stdexcept>

using namespace Automation;
using namespace VXDatabase;

namespace {

TEST(EnumError, HandlerCodesMapOntoTheirPublicNumbers)
{
    const std::pair<EnumInternalError, EnumError> map[] = {
        {enumInternalErrorRecordsetExists, enumErrorRecordsetExists},
        {enumInternalErrorPilotSignExists, enumErrorPilotSignExists},
        {enumInternalErrorPilotIDExists, enumErrorPilotIDExists},
        {enumInternalErrorTurnpointIDExists, enumErrorTurnpointIDExists},
        {enumInternalErrorResultNotFound, enumErrorResultNotFound},
        {enumInternalErrorFunctionNotSupported, enumErrorFunctionNotSupported},
        {enumInternalErrorPilotNotFound, enumErrorPilotNotFound},
        {enumInternalErrorDeleteRefToCompetition, enumErrorDeleteRefToCompetition},
        {enumInternalErrorDeleteRefToPilot, enumErrorDeleteRefToPilot},
    };
    for (const auto& [code, number] : map)
        EXPECT_EQ(ErrorNumber(code), number) << code;
    EXPECT_EQ(enumErrorRecordsetExists, -2147220989);
    EXPECT_EQ(enumErrorImportXML, -2147220964);
}

TEST(EnumError, FailuresCarryTheirCauseAndChainsNest)
{
    const QString add = ErrorSource("CDatabase", "AddDataObject");
    EXPECT_EQ(add, "VXDatabase.CDatabase.AddDataObject");
    try {
        try {
            Raise(enumErrorUndefinedDataObject, add, "Undefined data object type'doNothing'");
        } catch (...) {
            RaiseFailure(enumErrorAddDataObject, add, "Cannot add data object 'doNothing'");
        }
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), enumErrorAddDataObject);
        EXPECT_EQ(e.Source(), add);
        EXPECT_EQ(e.Description(), "Cannot add data object 'doNothing'<Error/-2147220988/"
                                   "VXDatabase.CDatabase.AddDataObject/Undefined data object type'doNothing'>");
        // Wrapped once more, the whole chain travels inside the next description.
        try {
            try {
                throw e;
            } catch (...) {
                RaiseFailure(enumErrorOpen, ErrorSource("CDatabase", "OpenDB"), "Cannot open");
            }
        } catch (const Error& outer) {
            EXPECT_EQ(outer.Description(), "Cannot open<Error/-2147220979/" + add + "/" + e.Description() + ">");
        }
    }
}

TEST(EnumError, ForeignExceptionsAreNotLost)
{
    try {
        try {
            throw std::runtime_error("disk full");
        } catch (...) {
            RaiseFailure(enumErrorCreate, ErrorSource("CDatabase", "Create"), "Cannot create 'x.mdb'");
        }
    } catch (const Error& e) {
        EXPECT_EQ(e.Description(), "Cannot create 'x.mdb'<Error/51/VXDatabase/disk full>");
    }
}

} // namespace
