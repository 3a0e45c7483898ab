// The capability kinds: choices, single values, real numbers, frames and read-only lists.
#include "capability.h"

#include <algorithm>
#include <cmath>

#include "units.h"

namespace tvx::twain {

namespace {

// Implements the behaviours a capability can have, each on top of a model whose callbacks supply
// the current value and apply new ones. Getters turn model values into containers; setters check
// the container's kind and item type, decode the wanted value, and pass it to the model. The
// outcome tells an exact success from one where the source took something different, and from a
// refusal. Apart from the models, only the choice kind holds state of its own: the list an
// application has narrowed it to. The table at the end owns the capabilities and finds them by id.
bool contains(const std::vector<int64_t> &list, int64_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A value not in the list gives index 0, so the index still names an item whenever the list has
// one.
TW_UINT32 position(const std::vector<int64_t> &list, int64_t value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? 0 : TW_UINT32(it - list.begin());
}

// Compares at FIX32 precision, since that is all a container can carry: doubles that round to the
// same 1/65536 step count as equal.
bool same_fix32(double a, double b) {
    return fix32_word(double_to_fix32(a)) == fix32_word(double_to_fix32(b));
}

bool same_frame(const TW_FRAME &a, const TW_FRAME &b) {
    auto word = [](TW_FIX32 f) { return fix32_word(f); };
    return word(a.Left) == word(b.Left) && word(a.Top) == word(b.Top) &&
           word(a.Right) == word(b.Right) && word(a.Bottom) == word(b.Bottom);
}

// A capability with a list of integer choices. The application may narrow and reorder the list,
// but every answer is still checked against what the model offers at that moment.
class ChoiceCapability : public Capability {
public:
    ChoiceCapability(TW_UINT16 id, ChoiceModel model) : Capability(id), model_(std::move(model)) {}

    CapContainer get() const override {
        // One list serves for the items and for both indexes, so they agree with each other.
        std::vector<int64_t> items = available();
        CapContainer c;
        c.conType = TWON_ENUMERATION;
        c.itemType = model_.itemType;
        for (int64_t v : items)
            c.items.push_back(integer_item(v));
        c.currentIndex = position(items, model_.current());
        // When a constraint has removed the power-on choice, the default index falls back to 0 and
        // names the first remaining item; power_on() still reports the real value.
        c.defaultIndex = position(items, model_.powerOn());
        return c;
    }
    CapContainer current() const override {
        return one_value(model_.itemType, integer_item(model_.current()));
    }
    CapContainer power_on() const override {
        return one_value(model_.itemType, integer_item(model_.powerOn()));
    }

    Outcome set(const CapContainer &value) override {
        if (!is_integral(value.itemType))
            return failed(TWCC_BADVALUE);
        if (value.conType == TWON_ONEVALUE) {
            // A one value container must hold its one item, as read_container and one_value make
            // it.
            int64_t wanted = item_integer(value.items[0], value.itemType);
            // The model is asked only about a choice that is currently available, so a value
            // removed by a constraint is refused even if the source offers it. The constraint
            // itself stays as it was.
            if (!contains(available(), wanted) || !model_.apply(wanted))
                return failed(TWCC_BADVALUE);
            return succeeded();
        }
        if (value.conType != TWON_ENUMERATION && value.conType != TWON_ARRAY)
            return failed(TWCC_BADVALUE);
        return constrain(value);
    }

    Outcome reset() override {
        // The constraint is lifted before the value is applied, and stays lifted even if the model
        // then refuses the power-on value.
        allowed_.reset();
        return model_.apply(model_.powerOn()) ? succeeded() : failed(TWCC_BADVALUE);
    }

private:
    // The offered choices that the application's constraint leaves, in its order; all of them
    // when the constraint leaves none (the offer changed under it).
    std::vector<int64_t> available() const {
        std::vector<int64_t> offered = model_.offered();
        if (!allowed_)
            return offered;
        std::vector<int64_t> left;
        // Walking the constraint, not the offer, keeps the application's order. With an offer of
        // 0, 1, 2 and a constraint of 2, 1 the result is 2, 1.
        for (int64_t v : *allowed_)
            if (contains(offered, v))
                left.push_back(v);
        return left.empty() ? offered : left;
    }

    // An array or enumeration: its items that the source offers become the choices; the
    // enumeration's current item becomes current when it is one of them, else the source keeps
    // its current choice if it can and takes the first one left if not.
    Outcome constrain(const CapContainer &value) {
        // Checked against the full offer, not the present constraint, so a new list replaces the
        // old one and may widen it again.
        std::vector<int64_t> offered = model_.offered();
        std::vector<int64_t> kept;
        for (const auto &item : value.items) {
            int64_t v = item_integer(item, value.itemType);
            if (contains(offered, v) && !contains(kept, v))
                kept.push_back(v);
        }
        if (kept.empty())
            return failed(TWCC_BADVALUE);
        // Any item dropped as unknown or repeated makes the result inexact: 1, 2, 2 keeps two of
        // three items.
        bool exact = kept.size() == value.items.size();
        std::optional<int64_t> wanted;
        if (value.conType == TWON_ENUMERATION && value.currentIndex < value.items.size())
            wanted = item_integer(value.items[value.currentIndex], value.itemType);
        else if (value.conType == TWON_ENUMERATION)
            exact = false; // the current index names no item
        int64_t target;
        // With an offer of 0, 1, 2 and an enumeration 2, 7, 1 the kept list is 2, 1. If its
        // current index is 2, the value 1 is applied; if it is 1, the unknown 7 is passed over,
        // and the source keeps its current choice if that is 2 or 1, else takes 2. Both ways are
        // inexact, as 7 was dropped.
        if (wanted && contains(kept, *wanted)) {
            target = *wanted;
        } else {
            // An array has no current item to miss, so it can still be exact when the source picks
            // the value.
            exact = exact && !wanted;
            int64_t now = model_.current();
            target = contains(kept, now) ? now : kept.front();
        }
        if (!model_.apply(target))
            return failed(TWCC_BADVALUE);
        // Stored only after the model has accepted the target, so a refused request leaves the
        // earlier constraint in force.
        allowed_ = std::move(kept);
        return exact ? succeeded() : inexact();
    }

    ChoiceModel model_;
    // Unset means no constraint. Once set it is never empty, as constrain() refuses a list without
    // a usable item.
    std::optional<std::vector<int64_t>> allowed_;
};

// A single integer value without a list of choices: only a one value container can set it, and the
// model alone decides whether the value is acceptable. Its power-on value is fixed data, not a
// callback.
class ValueCapability : public Capability {
public:
    ValueCapability(TW_UINT16 id, ValueModel model) : Capability(id), model_(std::move(model)) {}

    CapContainer get() const override { return current(); }
    CapContainer current() const override {
        return one_value(model_.itemType, integer_item(model_.current()));
    }
    CapContainer power_on() const override {
        return one_value(model_.itemType, integer_item(model_.powerOn));
    }
    Outcome set(const CapContainer &value) override {
        if (value.conType != TWON_ONEVALUE || !is_integral(value.itemType))
            return failed(TWCC_BADVALUE);
        return model_.apply(item_integer(value.items[0], value.itemType)) ? succeeded()
                                                                          : failed(TWCC_BADVALUE);
    }
    Outcome reset() override {
        return model_.apply(model_.powerOn) ? succeeded() : failed(TWCC_BADVALUE);
    }

private:
    ValueModel model_;
};

// A real-number capability, reported as FIX32. The model decides at each call whether its choices
// form a range or a list, so get() may answer with either kind.
class NumberCapability : public Capability {
public:
    NumberCapability(TW_UINT16 id, NumberModel model) : Capability(id), model_(std::move(model)) {}

    CapContainer get() const override {
        NumberChoices choices = model_.choices();
        CapContainer c;
        c.itemType = TWTY_FIX32;
        double now = model_.current();
        if (choices.isRange) {
            c.conType = TWON_RANGE;
            // The order follows CapRange: minimum, maximum, step, default, current. Each is stored
            // as an encoded FIX32 word.
            c.range = {real_item(choices.minValue).word, real_item(choices.maxValue).word,
                       real_item(choices.step).word, real_item(model_.powerOn()).word,
                       real_item(now).word};
            return c;
        }
        c.conType = TWON_ENUMERATION;
        for (double v : choices.list)
            c.items.push_back(real_item(v));
        // Current and power-on values are matched to the closest list entry, because real numbers
        // need not equal an entry exactly.
        c.currentIndex = nearest(choices.list, now);
        c.defaultIndex = nearest(choices.list, model_.powerOn());
        return c;
    }
    CapContainer current() const override {
        return one_value(TWTY_FIX32, real_item(model_.current()));
    }
    CapContainer power_on() const override {
        return one_value(TWTY_FIX32, real_item(model_.powerOn()));
    }

    // A one value sets the value; the current item of an enumeration or the current value of
    // a range is taken as well, but the source keeps its own choices (TWRC_CHECKSTATUS).
    Outcome set(const CapContainer &value) override {
        // Integer types are accepted as well and converted by item_real, so an application may
        // send 300 as a TWTY_UINT16.
        if (value.itemType != TWTY_FIX32 && !is_integral(value.itemType))
            return failed(TWCC_BADVALUE);
        double wanted;
        bool exact = value.conType == TWON_ONEVALUE;
        if (value.conType == TWON_ONEVALUE) {
            wanted = item_real(value.items[0], value.itemType);
        } else if (value.conType == TWON_ENUMERATION && value.currentIndex < value.items.size()) {
            wanted = item_real(value.items[value.currentIndex], value.itemType);
        } else if (value.conType == TWON_RANGE) {
            // A range holds bare words, so the current one is put into an item to be decoded by
            // the container's type.
            CapItem item;
            item.word = value.range.currentValue;
            wanted = item_real(item, value.itemType);
        } else {
            return failed(TWCC_BADVALUE);
        }
        // The model answers with the value it actually took, which may differ from the one wanted,
        // or with nothing when it refuses.
        std::optional<double> taken = model_.apply(wanted);
        if (!taken)
            return failed(TWCC_BADVALUE);
        // Asking for 100 as a one value and getting 100 succeeds; getting 75 is inexact. The same
        // 100 sent in a range or enumeration is inexact even when taken, because the offered
        // choices were not adopted.
        return exact && same_fix32(*taken, wanted) ? succeeded() : inexact();
    }
    Outcome reset() override {
        return model_.apply(model_.powerOn()) ? succeeded() : failed(TWCC_BADVALUE);
    }

private:
    // The strict comparison lets the earlier entry win a tie: for 150 in the list 100, 200 the
    // index is 0. An empty list gives 0 as well.
    static TW_UINT32 nearest(const std::vector<double> &list, double value) {
        TW_UINT32 best = 0;
        for (TW_UINT32 i = 1; i < list.size(); ++i)
            if (std::fabs(list[i] - value) < std::fabs(list[best] - value))
                best = i;
        return best;
    }

    NumberModel model_;
};

// A rectangle capability. It always reports one frame, but takes a list too, from which it uses a
// single item.
class FrameCapability : public Capability {
public:
    FrameCapability(TW_UINT16 id, FrameModel model) : Capability(id), model_(std::move(model)) {}

    CapContainer get() const override { return current(); }
    CapContainer current() const override {
        return one_value(TWTY_FRAME, frame_item(model_.current()));
    }
    CapContainer power_on() const override {
        return one_value(TWTY_FRAME, frame_item(model_.powerOn()));
    }
    Outcome set(const CapContainer &value) override {
        if (value.itemType != TWTY_FRAME)
            return failed(TWCC_BADVALUE);
        // Stays null for a range or an empty list, which are then refused. Otherwise it points
        // into `value`, which outlives the call. A current index past the end selects the first
        // item, where the number kind would refuse the container; an array read from a block has
        // index 0 and so also gives its first.
        const CapItem *item = nullptr;
        if (value.conType == TWON_ONEVALUE)
            item = &value.items[0];
        else if ((value.conType == TWON_ENUMERATION || value.conType == TWON_ARRAY) &&
                 !value.items.empty())
            item = &value.items[value.currentIndex < value.items.size() ? value.currentIndex : 0];
        if (!item)
            return failed(TWCC_BADVALUE);
        std::optional<TW_FRAME> taken = model_.apply(item->frame);
        if (!taken)
            return failed(TWCC_BADVALUE);
        // Success needs both a one value container and a frame taken unchanged at FIX32 precision;
        // a frame picked from a list is inexact in every case.
        return value.conType == TWON_ONEVALUE && same_frame(*taken, item->frame) ? succeeded()
                                                                                 : inexact();
    }
    Outcome reset() override {
        return model_.apply(model_.powerOn()) ? succeeded() : failed(TWCC_BADVALUE);
    }

private:
    FrameModel model_;
};

// A read-only array. Current and power-on values are the same full list, and changes are refused
// as a wrong operation rather than a bad value.
class ListCapability : public Capability {
public:
    ListCapability(TW_UINT16 id, TW_UINT16 itemType, std::function<std::vector<int64_t>()> items)
        : Capability(id), itemType_(itemType), items_(std::move(items)) {}

    CapContainer get() const override {
        CapContainer c;
        c.conType = TWON_ARRAY;
        c.itemType = itemType_;
        // The callback runs on every query, so the list follows the source's state instead of
        // being fixed at construction.
        for (int64_t v : items_())
            c.items.push_back(integer_item(v));
        return c;
    }
    CapContainer current() const override { return get(); }
    CapContainer power_on() const override { return get(); }
    Outcome set(const CapContainer &) override { return failed(TWCC_CAPBADOPERATION); }
    Outcome reset() override { return failed(TWCC_CAPBADOPERATION); }

private:
    TW_UINT16 itemType_;
    std::function<std::vector<int64_t>()> items_;
};

} // namespace

// The concrete classes are private to this file, so these factories are the way to create them;
// the caller receives ownership.
std::unique_ptr<Capability> make_choice(TW_UINT16 id, ChoiceModel model) {
    return std::make_unique<ChoiceCapability>(id, std::move(model));
}

std::unique_ptr<Capability> make_value(TW_UINT16 id, ValueModel model) {
    return std::make_unique<ValueCapability>(id, std::move(model));
}

std::unique_ptr<Capability> make_number(TW_UINT16 id, NumberModel model) {
    return std::make_unique<NumberCapability>(id, std::move(model));
}

std::unique_ptr<Capability> make_frame(TW_UINT16 id, FrameModel model) {
    return std::make_unique<FrameCapability>(id, std::move(model));
}

std::unique_ptr<Capability> make_list(TW_UINT16 id, TW_UINT16 itemType,
                                      std::function<std::vector<int64_t>()> items) {
    return std::make_unique<ListCapability>(id, itemType, std::move(items));
}

void CapabilityTable::add(std::unique_ptr<Capability> capability) {
    // The id is copied out before the pointer is moved away. Adding a second capability with the
    // same id destroys the first, and pointers that find() gave out for it become invalid.
    TW_UINT16 id = capability->id();
    table_[id] = std::move(capability);
}

// The table keeps ownership; null means that the id is not supported.
Capability *CapabilityTable::find(TW_UINT16 id) const {
    auto it = table_.find(id);
    return it == table_.end() ? nullptr : it->second.get();
}

// Returned as 64-bit integers, the form a list capability's callback has to deliver.
std::vector<int64_t> CapabilityTable::ids() const {
    std::vector<int64_t> ids;
    for (const auto &[id, capability] : table_)
        ids.push_back(id);
    return ids;
}

} // namespace tvx::twain
