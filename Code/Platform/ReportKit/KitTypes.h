// The report kit's numbers as its callers see them: the return codes of the job's operations,
// the type codes of variables and fields, and the constants a caller passes to start a job.
// The codes are those the report plug-in's error mapping knows, plus two of the kit's own.
#pragma once

#include <cstdint>

namespace ReportKit {

// Return codes of the job's operations.
enum KitCode : int32_t {
    kitOK = 0,
    kitLineDoesNotFit = -998,  // the line was not printed: begin a new page and try again
    kitUserAbort = -99,        // Cancel in the print dialog or the progress box; sticky for the job
    kitNoPrinter = -11,        // the print options found no printer
    kitBadPrinter = -15,       // the output device could not be opened or written
    kitWrongParameter = -18,   // an argument out of range, or a call the job's state does not allow
    kitLayoutNotFound = -22,   // the layout file does not exist
    kitUnknownName = -23,      // an object being drawn names a name that is not defined
    kitNoTable = -28,          // the layout has no table
    kitNotALayout = -100,      // the file exists but is not a layout this kit reads
    kitNoDesigner = -101,      // the layout designer is not available
};

// Type codes of variables and fields.
enum KitType : int32_t {
    kitTypeText = 0x10000000,
    kitTypeNumeric = 0x08000000,
    kitTypeBoolean = 0x02000000,
    kitTypeDate = 0x04000002,         // a day number: days since 30 December 1899, time as fraction
    kitTypeDrawing = 0x20000000,      // the path of a picture file
    kitTypeUserDrawing = 0x20000002,  // drawn by the caller at print time through the drawing callback
};

// Arguments of Start.
inline constexpr int kitListProject = 2;
inline constexpr int kitTargetPreview = 512;
inline constexpr int kitTargetPrinter = 2048;

// Option numbers of GetOption and SetOption that the kit gives a meaning.
inline constexpr int kitOptionLastPage = 6;  // the last page to output; no range: a page number no job reaches

// Paint modes of the drawing callback.
inline constexpr int kitPaintOutput = 0;      // the page being produced
inline constexpr int kitPaintDesignView = 1;  // the designer's sample view

} // namespace ReportKit
