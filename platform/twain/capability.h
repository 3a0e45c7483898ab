// Capabilities of a data source: what MSG_GET, MSG_GETCURRENT, MSG_GETDEFAULT, MSG_SET and
// MSG_RESET do to one capability, for the kinds the sources here need. Each kind works on a
// model of functions that the session or the device gives it, so that the values stay where
// the device keeps them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "cap_container.h"
#include "twain/twain.h"

namespace tvx::twain {

// A triplet's answer: the return code and, with TWRC_FAILURE, the condition code.
struct Outcome {
    TW_UINT16 rc = TWRC_SUCCESS;
    TW_UINT16 cc = TWCC_SUCCESS;
};
inline Outcome succeeded() {
    return {};
}
inline Outcome failed(TW_UINT16 condition) {
    return {TWRC_FAILURE, condition};
}
// The source took another value than the one asked for.
inline Outcome inexact() {
    return {TWRC_CHECKSTATUS, TWCC_SUCCESS};
}

class Capability {
public:
    explicit Capability(TW_UINT16 id) : id_(id) {}
    virtual ~Capability() = default;
    Capability(const Capability &) = delete;
    Capability &operator=(const Capability &) = delete;

    TW_UINT16 id() const { return id_; }
    // MSG_GET: the current, default and available values in the capability's own container.
    virtual CapContainer get() const = 0;
    // MSG_GETCURRENT and MSG_GETDEFAULT: one value.
    virtual CapContainer current() const = 0;
    virtual CapContainer power_on() const = 0;
    // MSG_SET: TWRC_SUCCESS when the source took the value as given, TWRC_CHECKSTATUS when it
    // took a nearby one, TWRC_FAILURE with TWCC_BADVALUE when it took none (nothing changed),
    // TWCC_CAPBADOPERATION for a capability that cannot be set.
    virtual Outcome set(const CapContainer &value) = 0;
    // MSG_RESET: back to the power-on value, without constraints.
    virtual Outcome reset() = 0;

private:
    TW_UINT16 id_;
};

// A capability whose values are a list of integral choices (a pixel type, a unit): answered as
// an enumeration. An array or enumeration that the application sets also constrains the
// choices to its items.
struct ChoiceModel {
    TW_UINT16 itemType = TWTY_UINT16;
    std::function<std::vector<int64_t>()> offered; // what the source can do now, in its order
    std::function<int64_t()> current;
    std::function<int64_t()> powerOn;
    std::function<bool(int64_t)> apply; // makes a choice current; false when the device refused
};
std::unique_ptr<Capability> make_choice(TW_UINT16 id, ChoiceModel model);

// A capability of one integral value (CAP_XFERCOUNT), answered as a one value.
struct ValueModel {
    TW_UINT16 itemType = TWTY_INT16;
    std::function<int64_t()> current;
    int64_t powerOn = 0;
    std::function<bool(int64_t)> apply; // false: a value the source does not take
};
std::unique_ptr<Capability> make_value(TW_UINT16 id, ValueModel model);

// A real-valued capability (a resolution), answered as a FIX32 range or enumeration.
struct NumberChoices {
    bool isRange = true;
    double minValue = 0, maxValue = 0, step = 0; // range
    std::vector<double> list;                    // enumeration
};
struct NumberModel {
    std::function<NumberChoices()> choices;
    std::function<double()> current;
    std::function<double()> powerOn;
    std::function<std::optional<double>(double)> apply; // the value the device took; none: refused
};
std::unique_ptr<Capability> make_number(TW_UINT16 id, NumberModel model);

// ICAP_FRAMES: one frame, answered as a one value.
struct FrameModel {
    std::function<TW_FRAME()> current;
    std::function<TW_FRAME()> powerOn;
    std::function<std::optional<TW_FRAME>(const TW_FRAME &)>
        apply; // the frame taken; none: refused
};
std::unique_ptr<Capability> make_frame(TW_UINT16 id, FrameModel model);

// A read-only array of integral values (CAP_SUPPORTEDCAPS).
std::unique_ptr<Capability> make_list(TW_UINT16 id, TW_UINT16 itemType,
                                      std::function<std::vector<int64_t>()> items);

// The capabilities of one source, by id.
class CapabilityTable {
public:
    void add(std::unique_ptr<Capability> capability);
    Capability *find(TW_UINT16 id) const;
    std::vector<int64_t> ids() const;

private:
    std::map<TW_UINT16, std::unique_ptr<Capability>> table_;
};

} // namespace tvx::twain
