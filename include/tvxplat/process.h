// Process starts as CreateProcessA makes them: every start is recorded, and a switch makes
// CreateProcessA record the start without starting anything. Internal to the platform layer,
// its tests and the demo host.
//
// The environment variable TVX_PROCESS_LOG=<file> turns the switch on for the whole process that
// has it (a program run by a test or the demo) and appends each start to the file: one line per
// start, the argument vector separated by tabs, with backslash, tab and line feed written as
// \\, \t and \n.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

struct TvxProcessRecord {
    std::vector<std::string> argv; // as handed to the native program, argv[0] first
    std::string folder;            // native working folder; empty for the caller's
};

extern "C" {
// With TRUE, CreateProcessA records each start and reports success without starting anything.
TVX_EXPORT void TvxProcessRecordOnly(BOOL on);
// Forgets the records and turns the switch off.
TVX_EXPORT void TvxProcessReset(void);
}

namespace tvx {
// The starts since the last reset, in order: those only recorded and those tried for real
// (whether or not the program could be started).
TVX_EXPORT std::vector<TvxProcessRecord> started_processes();
} // namespace tvx
