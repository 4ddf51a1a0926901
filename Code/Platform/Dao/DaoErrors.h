// The error numbers of the database engine layer. Callers test some of them (no current record,
// unrecognised format, duplicate key, ...), so they keep the numbers the old engine gave; the
// descriptions are our own, with SQLite's message appended where it says more.
#pragma once

#include <QString>

#include <cstdint>

namespace Dao {

enum DaoError : int32_t {
    errReservedError = 3000,          // an engine failure without a number of its own
    errInvalidArgument = 3001,
    errUpdateWithoutEdit = 3020,      // Update or CancelUpdate without AddNew or Edit
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    // The disk of the file is full: the write was taken back whole. Its description is the
    // sentence the director reads, naming the file.
    errDiskFull = 3026,
    errReadOnly = 3027,               // recordset or database cannot be updated
    errNoTransaction = 3034,          // commit or rollback without BeginTrans
    // The disk or the network failed under a file that may be written (a hardware fault, a
    // share gone): what was written is taken back. Its description is the sentence the director
    // reads, naming the file.
    errDiskError = 3043,
    errInvalidPath = 3044,
    // A write on a file this copy may not write: write-protected, its folder closed to this user,
    // or held by another copy of the program. Its description is the one sentence the director
    // reads, naming the file and the reason, and nothing was written.
    errFileNotWritable = 3045,
    errCorruptDatabase = 3049,
    errCannotOpenFile = 3051,
    errTooFewParameters = 3061,
    errSelectNotExecutable = 3065,    // Execute of a query that returns rows
    errUnknownName = 3070,            // a name in a criterion, filter or sort that no field has
    errSyntaxInExpression = 3075,
    errInputNotFound = 3078,          // no table or query of that name
    errCharactersAfterEnd = 3142,     // more than one statement
    errInvalidBookmark = 3159,
    errFieldTooSmall = 3163,
    errFieldNotUpdatable = 3164,
    errRecordDeleted = 3167,
    errDatabaseExists = 3204,
    errLocked = 3218,
    errInvalidOperation = 3219,
    errItemNotFound = 3265,           // no field, parameter or query of that name in the collection
    errRequiredNull = 3314,
    errValidationRule = 3317,
    errUnrecognizedFormat = 3343,
    errNumericOverflow = 3349,
    errOpenedExclusively = 3356,
    errObjectInvalid = 3420,          // the object was closed
    errConversion = 3421,             // data type conversion error
};

// Raises an Automation::Error with the number, "DAO." & objectName as source and the description.
[[noreturn]] void RaiseDao(int32_t number, const char* objectName, const QString& description);

} // namespace Dao
