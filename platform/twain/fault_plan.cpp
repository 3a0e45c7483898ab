// Matching triplets against the script's Fail lines.
#include "fault_plan.h"

namespace tvx::twain {

// Runs a call past the rules in script order, advancing the counter in seen_ that shares each
// matching rule's index, and returns the first firing rule's outcome, or none.
std::optional<Outcome> FaultPlan::check(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                                        TW_MEMREF pointer) {
    std::optional<Outcome> answer;
    for (size_t i = 0; i < rules_.size(); ++i) {
        const FaultRule &rule = rules_[i];
        if (rule.group != group || rule.data != data || rule.message != message)
            continue;
        if (rule.capability &&
            (data != DAT_CAPABILITY || !pointer ||
             static_cast<const TW_CAPABILITY *>(pointer)->Cap != *rule.capability))
            continue;
        // With nth 2 the second matching call fires alone; with onward set as well, the third and
        // later ones fire too. An nth of 0 fires on each match.
        uint32_t call = ++seen_[i];
        bool fires = rule.nth == 0 || call == rule.nth || (rule.onward && call > rule.nth);
        if (fires && !answer)
            answer = Outcome{rule.rc, rule.rc == TWRC_FAILURE ? rule.cc : TW_UINT16(TWCC_SUCCESS)};
    }
    return answer;
}

} // namespace tvx::twain
