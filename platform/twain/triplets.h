// The triplets this source manager answers and the TWAIN states in which each is allowed: the
// one table behind the strict state machine. A triplet outside its states gets TWRC_FAILURE
// with TWCC_SEQERROR; one that is not in the table gets TWCC_BADPROTOCOL.
#pragma once

#include <cstdint>

#include "twain/twain.h"

namespace tvx::twain {

// Whose state decides, and who answers.
enum class Addressee : uint8_t {
    Manager,     // the manager; the application's state (2 before MSG_OPENDSM)
    Source,      // the open source named by the destination; its state (4 to 7)
    NamedSource, // MSG_CLOSEDS: the open source named by the identity in the data
    Status,      // DAT_STATUS: the named source when it is open, else the manager
};

struct TripletRule {
    TW_UINT32 group;
    TW_UINT16 data;
    TW_UINT16 message;
    Addressee addressee;
    uint8_t states; // bit n set: allowed in state n
};

// The rule of a triplet, or null when the manager does not answer it.
const TripletRule *find_rule(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message);

// Every rule, in the order of the table.
const TripletRule *rules_begin();
const TripletRule *rules_end();

inline bool allowed_in(const TripletRule &rule, int state) {
    return state >= 1 && state <= 7 && (rule.states >> state) & 1;
}

} // namespace tvx::twain
