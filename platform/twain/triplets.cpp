// The state table of the source manager (TWAIN 1.x states 1 to 7).
#include "triplets.h"

#include <iterator>

namespace tvx::twain {

namespace {

constexpr uint8_t in(int from, int to) {
    uint8_t bits = 0;
    for (int s = from; s <= to; ++s)
        bits = uint8_t(bits | (1 << s));
    return bits;
}

using A = Addressee;

// DAT_PALETTE8 is answered up to state 7 because an application asks for the palette of an
// image once its last strip has come, before it ends the transfer.
constexpr TripletRule kRules[] = {
    {DG_CONTROL, DAT_PARENT, MSG_OPENDSM, A::Manager, in(2, 2)},
    {DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, A::Manager, in(3, 3)},
    {DG_CONTROL, DAT_STATUS, MSG_GET, A::Status, in(2, 7)},
    {DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, A::Manager, in(3, 7)},
    {DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, A::Manager, in(3, 7)},
    {DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, A::Manager, in(3, 7)},
    {DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, A::Manager, in(3, 7)},
    {DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, A::Manager, in(3, 7)},
    {DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, A::NamedSource, in(4, 4)},
    {DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, A::Source, in(4, 4)},
    {DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, A::Source, in(5, 5)},
    {DG_CONTROL, DAT_CAPABILITY, MSG_GET, A::Source, in(4, 7)},
    {DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, A::Source, in(4, 7)},
    {DG_CONTROL, DAT_CAPABILITY, MSG_GETDEFAULT, A::Source, in(4, 7)},
    {DG_CONTROL, DAT_CAPABILITY, MSG_SET, A::Source, in(4, 4)},
    {DG_CONTROL, DAT_CAPABILITY, MSG_RESET, A::Source, in(4, 4)},
    {DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, A::Source, in(5, 7)},
    {DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, A::Source, in(4, 6)},
    {DG_CONTROL, DAT_PENDINGXFERS, MSG_GET, A::Source, in(4, 7)},
    {DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, A::Source, in(6, 7)},
    {DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, A::Source, in(6, 6)},
    {DG_IMAGE, DAT_IMAGEINFO, MSG_GET, A::Source, in(6, 7)},
    {DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, A::Source, in(6, 7)},
    {DG_IMAGE, DAT_PALETTE8, MSG_GET, A::Source, in(4, 7)},
};

} // namespace

const TripletRule *find_rule(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message) {
    for (const auto &rule : kRules)
        if (rule.group == group && rule.data == data && rule.message == message)
            return &rule;
    return nullptr;
}

const TripletRule *rules_begin() {
    return std::begin(kRules);
}
const TripletRule *rules_end() {
    return std::end(kRules);
}

} // namespace tvx::twain
