// Recovery levels the converter throws, the kinds of its log reports and the ids of the
// messages it reports (their texts live in the converter program's string table).
#pragma once

namespace scrimig {

// How far a failure abandons the work; thrown by value.
enum Exp {
    SkipFile = 0,  // the current file is abandoned, the batch goes on
    StopBatch = 1, // the current file is abandoned and the batch stops
    SkipLine = 2,  // the current line produces no converted output
};

enum class ReportKind {
    Info = 0,
    Warning = 1,
    Error = 2,
};

// Message ids; 0 means a report without message text.
namespace msg {
enum : int {
    None = 0,
    FileHeading = 2,          // " - File: %s"
    Summary = 3,              // "%d Error(s), %d Warning(s).  Finished Converting."
    RangeError = 17,          // "Internal range error!"
    ErrorHead = 18,           // "[%d] ERROR:"
    BadExtension = 19,        // "Invalid file extension!"
    InputNotOpened = 20,      // "Error opening input file!"
    TempNotCreated = 21,      // "Error opening temporary output file!"
    TempNotRenamed = 22,      // "Unable to rename temporary file!  Converted script was not saved."
    ReadError = 23,           // "Error while reading from input file!"
    LineTooLong = 25,         // "Input line too long!"
    ArgumentOutOfBounds = 26, // "Internal parameter specified is out of bounds!"
    OriginalNotRenamed = 27,  // "Unable to rename original file! (A backup might already exist)..."
    WriteError = 28,          // "Error while writing to output file!"
    PreviouslyConverted = 51, // "Script previously converted by CScrimig %s."
    Replaced = 52,            // "Replaced "%s" with "%s"."
    CreatedCall = 53,         // "Created %s call for %s command."
    CreatedCalls = 54,        // "Created %s calls for %s command."
    FixedObjectFill = 55,     // "Fixed object fill parameter for %s command."
    NeedsSevenColors = 56,    // "%s command must be updated to support seven color values!"
    FixedDefault = 57,        // "Fixed default %s behavior."
    WarningHead = 58,         // "[%d] Warning:"
    InfoHead = 59,            // " %d :"
    RemovedObsolete = 60,     // "Removed obselete function %s."
};
} // namespace msg

} // namespace scrimig
