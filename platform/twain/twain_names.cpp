// The name tables of the constants a source script may use.
#include "twain_names.h"

#include <charconv>
#include <strings.h>

#include "twain/twain.h"

namespace tvx::twain {

namespace {

// Turns the text of a constant into its number by searching a compile-time table, and parses the
// text as a plain number when no row matches. Each row carries a kind, and a name counts only
// under the kind the caller asks for, so TWRC_SUCCESS is not accepted where a condition is wanted.
// Nothing here changes at run time, so calls share no mutable state.
struct Name {
    NameKind kind;
    const char *name;
    uint32_t value;
};

// Name and value come from one token, so they cannot drift apart. The # operator takes the
// argument unexpanded, so the string stays "DG_CONTROL" even where the header defines that as a
// macro.
#define TVX_NAME(kind, constant)                                                                   \
    { NameKind::kind, #constant, constant }

// A constant missing from this table is unknown to scripts by name, though its number still works.
constexpr Name kNames[] = {
    TVX_NAME(Group, DG_CONTROL),
    TVX_NAME(Group, DG_IMAGE),
    TVX_NAME(Data, DAT_CAPABILITY),
    TVX_NAME(Data, DAT_EVENT),
    TVX_NAME(Data, DAT_IDENTITY),
    TVX_NAME(Data, DAT_PARENT),
    TVX_NAME(Data, DAT_PENDINGXFERS),
    TVX_NAME(Data, DAT_SETUPMEMXFER),
    TVX_NAME(Data, DAT_STATUS),
    TVX_NAME(Data, DAT_USERINTERFACE),
    TVX_NAME(Data, DAT_IMAGEINFO),
    TVX_NAME(Data, DAT_IMAGEMEMXFER),
    TVX_NAME(Data, DAT_PALETTE8),
    TVX_NAME(Message, MSG_GET),
    TVX_NAME(Message, MSG_GETCURRENT),
    TVX_NAME(Message, MSG_GETDEFAULT),
    TVX_NAME(Message, MSG_GETFIRST),
    TVX_NAME(Message, MSG_GETNEXT),
    TVX_NAME(Message, MSG_SET),
    TVX_NAME(Message, MSG_RESET),
    TVX_NAME(Message, MSG_OPENDSM),
    TVX_NAME(Message, MSG_CLOSEDSM),
    TVX_NAME(Message, MSG_OPENDS),
    TVX_NAME(Message, MSG_CLOSEDS),
    TVX_NAME(Message, MSG_USERSELECT),
    TVX_NAME(Message, MSG_DISABLEDS),
    TVX_NAME(Message, MSG_ENABLEDS),
    TVX_NAME(Message, MSG_PROCESSEVENT),
    TVX_NAME(Message, MSG_ENDXFER),
    TVX_NAME(Capability, CAP_XFERCOUNT),
    TVX_NAME(Capability, CAP_SUPPORTEDCAPS),
    TVX_NAME(Capability, ICAP_COMPRESSION),
    TVX_NAME(Capability, ICAP_PIXELTYPE),
    TVX_NAME(Capability, ICAP_UNITS),
    TVX_NAME(Capability, ICAP_XFERMECH),
    TVX_NAME(Capability, ICAP_FRAMES),
    TVX_NAME(Capability, ICAP_XRESOLUTION),
    TVX_NAME(Capability, ICAP_YRESOLUTION),
    TVX_NAME(Capability, ICAP_PIXELFLAVOR),
    TVX_NAME(Capability, ICAP_BITDEPTH),
    TVX_NAME(Return, TWRC_SUCCESS),
    TVX_NAME(Return, TWRC_FAILURE),
    TVX_NAME(Return, TWRC_CHECKSTATUS),
    TVX_NAME(Return, TWRC_CANCEL),
    TVX_NAME(Return, TWRC_DSEVENT),
    TVX_NAME(Return, TWRC_NOTDSEVENT),
    TVX_NAME(Return, TWRC_XFERDONE),
    TVX_NAME(Return, TWRC_ENDOFLIST),
    TVX_NAME(Condition, TWCC_SUCCESS),
    TVX_NAME(Condition, TWCC_BUMMER),
    TVX_NAME(Condition, TWCC_LOWMEMORY),
    TVX_NAME(Condition, TWCC_NODS),
    TVX_NAME(Condition, TWCC_MAXCONNECTIONS),
    TVX_NAME(Condition, TWCC_OPERATIONERROR),
    TVX_NAME(Condition, TWCC_BADCAP),
    TVX_NAME(Condition, TWCC_BADPROTOCOL),
    TVX_NAME(Condition, TWCC_BADVALUE),
    TVX_NAME(Condition, TWCC_SEQERROR),
    TVX_NAME(Condition, TWCC_BADDEST),
    TVX_NAME(Condition, TWCC_CAPUNSUPPORTED),
    TVX_NAME(Condition, TWCC_CAPBADOPERATION),
    TVX_NAME(Condition, TWCC_CAPSEQERROR),
    TVX_NAME(PixelType, TWPT_BW),
    TVX_NAME(PixelType, TWPT_GRAY),
    TVX_NAME(PixelType, TWPT_RGB),
    TVX_NAME(PixelType, TWPT_PALETTE),
    TVX_NAME(PixelType, TWPT_CMY),
    TVX_NAME(PixelType, TWPT_CMYK),
    TVX_NAME(PixelType, TWPT_YUV),
    TVX_NAME(PixelType, TWPT_YUVK),
    TVX_NAME(PixelType, TWPT_CIEXYZ),
};

#undef TVX_NAME

// The whole text must be one unsigned number: "12" gives 12 and "0x1F" gives 31, while "12a", "-1"
// and " 1" give none.
std::optional<uint32_t> number(const std::string &text) {
    // A bare "0x" fails the length test, is read as decimal, stops at the x and is rejected.
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    // from_chars does not accept a 0x prefix itself, so it is skipped here.
    const char *begin = text.data() + (hex ? 2 : 0), *end = text.data() + text.size();
    uint32_t value = 0;
    auto [rest, error] = std::from_chars(begin, end, value, hex ? 16 : 10);
    // The error covers text without digits and values above 32 bits, such as 4294967296; the
    // comparison with end catches trailing characters.
    if (error != std::errc() || rest != end || begin == end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<uint32_t> twain_value(NameKind kind, const std::string &text) {
    for (const auto &n : kNames)
        if (n.kind == kind && ::strcasecmp(n.name, text.c_str()) == 0)
            return n.value;
    // A listed name asked for under the wrong kind ends up here too, and gives none because it
    // does not start with a digit.
    return number(text);
}

} // namespace tvx::twain
