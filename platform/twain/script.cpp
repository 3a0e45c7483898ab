// Reading and checking the scripted source's ini file.
#include "script.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <strings.h>

#include "twain_names.h"
#include "win32/kernel32.h"

namespace tvx::twain {

namespace {

constexpr TW_INT32 kMaxSide = 65535;
constexpr uint64_t kMaxImageBytes = 64u << 20;
// Default handed to the profile call: a control character, so that a missing key can be told from
// a key with an empty value.
constexpr char kAbsent[] = "\x01";

std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Returns at least one part, even for an empty string, so callers may use element 0 unchecked.
// Empty parts are kept: "a,,b" gives "a", "" and "b".
std::vector<std::string> split(const std::string &s, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(separator, start);
        parts.push_back(trim(s.substr(start, at == std::string::npos ? at : at - start)));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

class Reader {
public:
    explicit Reader(const std::string &file) : file_(file) {}

    // Nullopt means the key is absent; "Key=" gives an empty string instead. The buffer limits a
    // value to 1023 characters.
    std::optional<std::string> text(const char *section, const char *key) const {
        char value[1024];
        GetPrivateProfileStringA(section, key, kAbsent, value, sizeof value, file_.c_str());
        if (std::string(value) == kAbsent)
            return std::nullopt;
        return trim(value);
    }

    // A whole number in [min, max]; the key's absence keeps `value`.
    void integer(const char *section, const char *key, int64_t min, int64_t max, auto &value) {
        auto t = text(section, key);
        if (!t)
            return;
        int64_t v = 0;
        auto [rest, error] = std::from_chars(t->data(), t->data() + t->size(), v);
        // The whole text must be consumed, so "12px", "+5" and an empty value are all refused, and
        // `value` then keeps what it held.
        if (error != std::errc() || rest != t->data() + t->size() || v < min || v > max)
            return fail(section, key,
                        "a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max) + " is needed");
        // Unary plus yields a plain value type, where decltype(value) would name a reference. The
        // caller's min and max must fit that type, since the conversion itself checks nothing.
        value = decltype(+value)(v);
    }

    template <typename T>
    void optional_integer(const char *section, const char *key, int64_t min, int64_t max,
                          std::optional<T> &value) {
        // Tested first so that a missing key leaves the optional empty rather than holding 0.
        // After a bad number 0 is stored, but the recorded error makes load_script drop the whole
        // script.
        if (!text(section, key))
            return;
        int64_t v = 0;
        integer(section, key, min, max, v);
        value = T(v);
    }

    void yes_no(const char *section, const char *key, bool &value) {
        auto t = text(section, key);
        if (!t)
            return;
        if (::strcasecmp(t->c_str(), "yes") == 0)
            value = true;
        else if (::strcasecmp(t->c_str(), "no") == 0)
            value = false;
        else
            fail(section, key, "Yes or No is needed");
    }

    std::optional<int64_t> pixel_type(const char *section, const char *key,
                                      const std::string &text) {
        auto v = twain_value(NameKind::PixelType, text);
        if (!v || *v > TWPT_CIEXYZ) {
            fail(section, key, "\"" + text + "\" is not a pixel type");
            return std::nullopt;
        }
        return int64_t(*v);
    }

    void fail(const char *section, const std::string &key, const std::string &why) {
        // Only the first error is kept, while reading goes on. The order of the checks therefore
        // decides which message the user gets.
        if (error_.empty())
            error_ = file_ + ": [" + section + "] " + key + ": " + why;
    }
    const std::string &error() const { return error_; }
    const std::string &file() const { return file_; }

private:
    std::string file_;
    std::string error_;
};

void read_image(Reader &in, Script &s) {
    if (auto list = in.text("Image", "PixelTypes")) {
        s.pixelTypes.clear();
        for (const auto &name : split(*list, ','))
            if (auto t = in.pixel_type("Image", "PixelTypes", name))
                s.pixelTypes.push_back(*t);
        // The defaults cascade: the current type falls back to the first one offered, and the
        // default type to the current one. With only "PixelTypes=TWPT_GRAY, TWPT_BW" given, both
        // become TWPT_GRAY.
        s.pixelType = s.pixelTypes.empty() ? TWPT_RGB : s.pixelTypes.front();
    }
    if (auto name = in.text("Image", "PixelType"))
        if (auto t = in.pixel_type("Image", "PixelType", *name))
            s.pixelType = *t;
    s.defaultPixelType = s.pixelType;
    if (auto name = in.text("Image", "DefaultPixelType"))
        if (auto t = in.pixel_type("Image", "DefaultPixelType", *name))
            s.defaultPixelType = *t;
    auto offered = [&s](int64_t t) {
        return std::find(s.pixelTypes.begin(), s.pixelTypes.end(), t) != s.pixelTypes.end();
    };
    // Checked once all three keys are read. A PixelType of TWPT_GRAY without a PixelTypes line
    // fails here, because the list then still holds only TWPT_RGB.
    if (!offered(s.pixelType))
        in.fail("Image", "PixelType", "not one of PixelTypes");
    if (!offered(s.defaultPixelType))
        in.fail("Image", "DefaultPixelType", "not one of PixelTypes");

    in.integer("Image", "BitsPerSample", 1, 16, s.bitsPerSample);
    // The range check above lets values such as 3 or 12 through.
    if (s.bitsPerSample != 1 && s.bitsPerSample != 2 && s.bitsPerSample != 4 &&
        s.bitsPerSample != 8 && s.bitsPerSample != 16)
        in.fail("Image", "BitsPerSample", "1, 2, 4, 8 or 16 is needed");
    in.integer("Image", "Width", 1, kMaxSide, s.width);
    in.integer("Image", "Height", 1, kMaxSide, s.length);
    int64_t dpi = 300;
    in.integer("Image", "Resolution", 1, 9600, dpi);
    s.resolution = double(dpi);
    in.integer("Image", "Images", 1, 100, s.images);
    // Sized for the worst case, four samples of 16 bits, whatever types are offered: 8 bytes a
    // pixel. 4096 x 2048 is exactly 64 MiB and passes; one more row fails. The sum is done in 64
    // bits because 65535 x 65535 pixels would overflow 32.
    uint64_t bytes = (uint64_t(s.width) * 4 * 16 + 7) / 8 * uint64_t(s.length);
    if (bytes > kMaxImageBytes)
        in.fail("Image", "Width", "the image would be larger than 64 MiB");
}

// The limits are those of the integer types, not of sensible values, so a negative width or a zero
// buffer size is accepted. PendingCount starts at 1, as a count of 0 would announce that no image
// is left.
void read_lies(Reader &in, Quirks &q) {
    in.optional_integer("Lies", "ImageWidth", INT32_MIN, INT32_MAX, q.imageWidth);
    in.optional_integer("Lies", "ImageLength", INT32_MIN, INT32_MAX, q.imageLength);
    in.optional_integer("Lies", "BitsPerPixel", INT16_MIN, INT16_MAX, q.bitsPerPixel);
    in.optional_integer("Lies", "MinBufSize", 0, UINT32_MAX, q.minBufSize);
    in.optional_integer("Lies", "MaxBufSize", 0, UINT32_MAX, q.maxBufSize);
    in.optional_integer("Lies", "Preferred", 0, UINT32_MAX, q.preferred);
    in.optional_integer("Lies", "StripRows", 0, UINT32_MAX, q.stripRows);
    in.optional_integer("Lies", "StripBytesPerRow", 0, UINT32_MAX, q.stripBytesPerRow);
    in.optional_integer("Lies", "PendingCount", 1, INT16_MAX, q.pendingCount);
}

// "DG/DAT/MSG[/CAP], TWRC[, TWCC[, N or N+]]"
void read_fault(Reader &in, const std::string &key, const std::string &line, Script &s) {
    // For example, "DG_CONTROL/DAT_CAPABILITY/MSG_GET/ICAP_XFERMECH, TWRC_FAILURE, TWCC_BADCAP,
    // 2+" splits into four fields, the first of which splits into four names; the rule gets nth 2
    // and onward true.
    auto fields = split(line, ',');
    auto triplet = split(fields[0], '/');
    if (fields.size() < 2 || fields.size() > 4 || triplet.size() < 3 || triplet.size() > 4)
        return in.fail("Faults", key, "\"DG/DAT/MSG[/CAP], TWRC[, TWCC[, N]]\" is needed");
    FaultRule rule;
    auto group = twain_value(NameKind::Group, triplet[0]);
    auto data = twain_value(NameKind::Data, triplet[1]);
    auto message = twain_value(NameKind::Message, triplet[2]);
    auto rc = twain_value(NameKind::Return, fields[1]);
    // Data and message are stored in 16 bits, so larger numbers are refused before the casts below
    // could cut them. The group field has 32 bits and needs no such test.
    if (!group || !data || !message || *data > 0xFFFF || *message > 0xFFFF)
        return in.fail("Faults", key, "\"" + fields[0] + "\" is not a triplet");
    if (!rc || *rc > 0xFFFF)
        return in.fail("Faults", key, "\"" + fields[1] + "\" is not a return code");
    rule.group = *group;
    rule.data = TW_UINT16(*data);
    rule.message = TW_UINT16(*message);
    rule.rc = TW_UINT16(*rc);
    if (triplet.size() == 4) {
        auto cap = twain_value(NameKind::Capability, triplet[3]);
        if (!cap || *cap > 0xFFFF)
            return in.fail("Faults", key, "\"" + triplet[3] + "\" is not a capability");
        rule.capability = TW_UINT16(*cap);
    }
    // Without this field the rule keeps its initial condition code, TWCC_BUMMER.
    if (fields.size() >= 3) {
        auto cc = twain_value(NameKind::Condition, fields[2]);
        if (!cc || *cc > 0xFFFF)
            return in.fail("Faults", key, "\"" + fields[2] + "\" is not a condition code");
        rule.cc = TW_UINT16(*cc);
    }
    if (fields.size() == 4) {
        std::string n = fields[3];
        // "3+" sets onward and leaves "3" to be parsed as nth. A lone "+" leaves nothing and is
        // refused, as is 0, which in a FaultRule stands for every matching call.
        rule.onward = !n.empty() && n.back() == '+';
        if (rule.onward)
            n.pop_back();
        auto [rest, error] = std::from_chars(n.data(), n.data() + n.size(), rule.nth);
        if (error != std::errc() || rest != n.data() + n.size() || rule.nth == 0)
            return in.fail("Faults", key, "\"" + fields[3] + "\" is not a call number");
    }
    // Reached only when every field was valid, so no half-filled rule is stored. Rules keep the
    // order of their lines in the file.
    s.faults.push_back(rule);
}

void read_faults(Reader &in, Script &s) {
    in.integer("Faults", "CancelAtStrip", 0, UINT32_MAX, s.quirks.cancelAtStrip);
    std::vector<char> section(65536);
    // The section is fetched whole because the number and names of the Fail keys are not known
    // beforehand. It arrives as "key=value" strings, each ended by a null, with an empty string
    // after the last; the loop steps from one to the next.
    DWORD n = GetPrivateProfileSectionA("Faults", section.data(), DWORD(section.size()),
                                        in.file().c_str());
    for (const char *p = section.data(); p < section.data() + n && *p; p += std::strlen(p) + 1) {
        std::string line = p;
        size_t eq = line.find('=');
        std::string key = trim(line.substr(0, eq));
        // Any key that starts with "Fail", in any case, counts, such as Fail1 or FAILscan. Other
        // keys, CancelAtStrip among them, are passed over without an error. Lines without "=" must
        // be skipped before eq + 1 is used below.
        if (eq == std::string::npos || ::strncasecmp(key.c_str(), "Fail", 4) != 0)
            continue;
        read_fault(in, key, line.substr(eq + 1), s);
    }
}

} // namespace

int samples_per_pixel(int64_t pixelType) {
    switch (pixelType) {
    case TWPT_RGB:
    case TWPT_CMY:
    case TWPT_YUV:
    case TWPT_CIEXYZ:
        return 3;
    case TWPT_CMYK:
    case TWPT_YUVK:
        return 4;
    // Black and white, gray and palette images have one sample per pixel, and so does any type not
    // listed above.
    default:
        return 1;
    }
}

LoadedScript load_script(const std::string &path) {
    LoadedScript loaded;
    Reader in(path);
    Script s;
    // Tested first because the profile calls report a missing file just like missing keys, which
    // would yield a valid script made of defaults.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        loaded.productName = s.productName;
        loaded.error = path + ": the script is missing";
        return loaded;
    }
    s.productName = in.text("Source", "ProductName").value_or(s.productName);
    s.manufacturer = in.text("Source", "Manufacturer").value_or(s.manufacturer);
    s.productFamily = in.text("Source", "ProductFamily").value_or(s.productFamily);
    for (auto [key, value] : {std::pair{"ProductName", &s.productName},
                              {"Manufacturer", &s.manufacturer},
                              {"ProductFamily", &s.productFamily}})
        if (value->empty() || value->size() > 32)
            in.fail("Source", key, "1 to 32 characters are needed");
    // Set before the other sections are read, so the name is there even if they fail. It is cut to
    // 32 characters because a longer one has only been recorded as an error.
    loaded.productName = s.productName.substr(0, 32);
    read_image(in, s);
    read_lies(in, s.quirks);
    in.yes_no("Events", "XferReady", s.quirks.postTransferReady);
    in.yes_no("Events", "CloseRequest", s.quirks.postCloseRequest);
    read_faults(in, s);
    // One error anywhere withholds the entire script; the caller gets the name and the message
    // only.
    if (!in.error().empty()) {
        loaded.error = in.error();
        return loaded;
    }
    loaded.script = std::move(s);
    return loaded;
}

} // namespace tvx::twain
