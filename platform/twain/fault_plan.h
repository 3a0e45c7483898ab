// The failing triplets of a source script, counted as the application sends them.
#pragma once

#include <optional>
#include <vector>

#include "capability.h"
#include "script.h"

namespace tvx::twain {

class FaultPlan {
public:
    explicit FaultPlan(std::vector<FaultRule> rules)
        : rules_(std::move(rules)), seen_(rules_.size(), 0) {}

    // The scripted answer when a rule makes this call fail; every matching rule counts the
    // call, the first that fires answers.
    std::optional<Outcome> check(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                                 TW_MEMREF pointer);

private:
    std::vector<FaultRule> rules_;
    std::vector<uint32_t> seen_;
};

} // namespace tvx::twain
