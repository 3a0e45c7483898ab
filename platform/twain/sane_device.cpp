// SANE devices as data sources: the option mapping and the scan-line reader.
//
// Pixel types come from the scan modes (a gray mode at depth 1 stands for black and white when
// the device has no line-art mode); the current pixel type and bit depth are what the device's
// parameters say. Single-pass images of known length stream from sane_read strip by strip;
// three-pass colour and hand-scanner images of unknown length are read whole when they start.
#include "sane_device.h"

#include <dirent.h>
#include <sane/sane.h>
#include <sane/saneopts.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "sane_library.h"
#include "tvxplat/ascii_case.h"

namespace tvx::twain {

namespace {

// Images read whole are bounded, so that a device that never ends cannot take all memory.
constexpr size_t kMaxWholeImageBytes = size_t(1) << 30;
constexpr double kMillimetresPerInch = 25.4;
// How much of an abandoned image is still read before the scan is cancelled.
constexpr size_t kMaxDrainBytes = size_t(4) << 20;
// What a pipe holds, and how long a backend's reader thread is given to end (at most 50 ms).
constexpr size_t kPipeBytes = 65536;
constexpr int kReaderWaits = 100;
constexpr useconds_t kReaderWaitMicroseconds = 500;

// The threads of this process.
size_t thread_count() {
    // Stays 0 when the folder cannot be opened; read_some then compares 0 with 0 and does not
    // wait.
    size_t count = 0;
    if (DIR *tasks = ::opendir("/proc/self/task")) {
        while (dirent *e = ::readdir(tasks))
            count += e->d_name[0] != '.';
        ::closedir(tasks);
    }
    return count;
}

bool contains(const std::vector<int64_t> &list, int64_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// The TWAIN pixel type a scan mode stands for, or -1 for modes without one (colour line art).
int64_t pixel_type_of_mode(const std::string &mode) {
    std::string m = ascii::folded(mode);
    auto has = [&m](const char *word) { return m.find(word) != std::string::npos; };
    bool colour = has("color") || has("colour");
    bool lineArt =
        has("lineart") || has("line art") || has("binary") || has("halftone") || has("black");
    // Colour is tested first because a mode such as "Color Halftone" matches both word groups and
    // has no pixel type here, while "Halftone" alone is TWPT_BW.
    if (colour)
        return lineArt ? -1 : TWPT_RGB;
    if (lineArt)
        return TWPT_BW;
    if (has("gray") || has("grey"))
        return TWPT_GRAY;
    return -1;
}

// Owns one open SANE handle and works through its options by name. Settings are not cached:
// getters ask the device each time, because setting one option can change others. During a scan,
// resolution and area come from the `scanning_` snapshot instead. An image runs from start_image
// through read_rows to end_image; `whole_` decides whether rows come from memory or from
// sane_read. Axis 0 is x and axis 1 is y throughout.
class SaneDevice : public Device {
public:
    // Takes the power-on values while the settings are still as the device opened; they are not
    // updated later.
    explicit SaneDevice(SANE_Handle handle) : handle_(handle) {
        powerOnType_ = pixel_type();
        powerOnDepth_ = bit_depth();
        powerOnDpi_[0] = resolution(0);
        powerOnDpi_[1] = resolution(1);
        powerOnArea_ = area();
    }
    // A scan still under way is ended before its handle is closed.
    ~SaneDevice() override {
        end_image();
        sane_close(handle_);
    }

    // The models capture `this` and read the device when asked, so the lists follow the present
    // mode. The table's capabilities must not be used once the device is gone.
    void add_capabilities(CapabilityTable &table, const UnitsOf &units) override {
        ChoiceModel type;
        type.offered = [this] { return pixel_types(); };
        type.current = [this] { return pixel_type(); };
        type.powerOn = [this] { return powerOnType_; };
        type.apply = [this](int64_t v) { return set_pixel_type(v); };
        table.add(make_choice(ICAP_PIXELTYPE, std::move(type)));

        ChoiceModel depth;
        depth.offered = [this] { return bit_depths(); };
        depth.current = [this] { return bit_depth(); };
        depth.powerOn = [this] { return powerOnDepth_; };
        depth.apply = [this](int64_t v) { return set_bit_depth(v); };
        table.add(make_choice(ICAP_BITDEPTH, std::move(depth)));

        for (int axis = 0; axis < 2; ++axis) {
            NumberModel dpi;
            dpi.choices = [this, axis] { return resolutions(axis); };
            dpi.current = [this, axis] { return resolution(axis); };
            dpi.powerOn = [this, axis] { return powerOnDpi_[axis]; };
            dpi.apply = [this, axis](double v) { return set_resolution(axis, v); };
            table.add(
                make_resolution(axis ? ICAP_YRESOLUTION : ICAP_XRESOLUTION, std::move(dpi), units));
        }

        AreaModel frame;
        frame.current = [this] { return area(); };
        frame.powerOn = [this] { return powerOnArea_; };
        frame.apply = [this](const Area &a) { return set_area(a); };
        table.add(make_area(
            std::move(frame), units, [this] { return resolution(0); },
            [this] { return resolution(1); }));
    }

    ImageLayout estimate() override {
        SANE_Parameters p{};
        sane_get_parameters(handle_, &p);
        return layout_of(p);
    }

    ImageStart start_image() override {
        // Ends an image the caller left open, so that sane_start does not meet a running scan.
        end_image();
        // The device answers no option while it scans: what the capabilities report then is
        // kept from before.
        scanning_ = Snapshot{{resolution(0), resolution(1)}, area()};
        SANE_Parameters p{};
        SANE_Status status = start_frame(p);
        // sane_start itself refused, so there is no scan to cancel and dropping the snapshot is
        // enough. An empty feeder is reported apart from other failures.
        if (status != SANE_STATUS_GOOD && !started_) {
            scanning_.reset();
            return {std::nullopt, condition_of(status), status == SANE_STATUS_NO_DOCS};
        }
        // The scan has started but its parameters could not be read: it must be cancelled, which
        // end_image does.
        if (status != SANE_STATUS_GOOD) {
            end_image();
            return {std::nullopt, condition_of(status), false};
        }
        // In SANE's one-bit gray data a set bit is black, while ImageLayout wants the darkest
        // value to be 0. This is set before read_whole_image, which already uses it.
        invert_ = p.format == SANE_FRAME_GRAY && p.depth == 1;
        ImageLayout layout = layout_of(p);
        // Streaming needs a single frame holding all channels and a length known in advance, as
        // the layout is handed out before the rows are read.
        bool streams = p.last_frame && p.lines > 0 &&
                       (p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB);
        if (!streams) {
            TW_UINT16 condition = read_whole_image(p, layout);
            if (condition != TWCC_SUCCESS) {
                end_image();
                return {std::nullopt, condition, false};
            }
        }
        // Taken after a whole read, and used by read_rows to turn row counts into bytes; `out`
        // there must have room for `rows` times this.
        rowBytes_ = layout.bytesPerRow;
        return {layout, TWCC_SUCCESS, false};
    }

    RowRead read_rows(uint8_t *out, TW_UINT32 rows) override {
        RowRead result;
        size_t want = size_t(rows) * rowBytes_, got = 0;
        if (whole_) {
            got = std::min(want, whole_->size() - wholeOffset_);
            std::memcpy(out, whole_->data() + wholeOffset_, got);
            wholeOffset_ += got;
            // A whole image reports its end together with the last rows. A streamed one does so
            // when sane_read gives EOF: for 100 rows read 50 at a time, the second call returns 50
            // rows without `end` and the third returns 0 rows with it.
            result.end = wholeOffset_ == whole_->size();
        }
        while (!whole_ && got < want) {
            SANE_Int length = 0;
            // SANE lengths are signed ints, so a larger request is split over several turns of the
            // loop.
            SANE_Int ask = SANE_Int(std::min<size_t>(want - got, INT_MAX));
            SANE_Status status = read_some(out + got, size_t(ask), length);
            if (status == SANE_STATUS_EOF) {
                result.end = true;
                break;
            }
            if (status != SANE_STATUS_GOOD) {
                // A cancel is told by the flag alone, with the condition left at success. On
                // either kind of stop `rows` stays 0, so bytes already read in this call are not
                // reported.
                result.cancelled = status == SANE_STATUS_CANCELLED;
                result.condition = result.cancelled ? TWCC_SUCCESS : condition_of(status);
                return result;
            }
            got += size_t(std::max<SANE_Int>(0, length));
        }
        // A partial row at the end is not counted: 250 bytes at 100 per row make 2 rows. The lower
        // bound of 1 avoids dividing by zero.
        result.rows = TW_UINT32(got / std::max<TW_UINT32>(1, rowBytes_));
        // A whole image was inverted when it was read; doing it again would undo that.
        if (invert_ && !whole_)
            for (size_t i = 0; i < size_t(result.rows) * rowBytes_; ++i)
                out[i] = uint8_t(~out[i]);
        return result;
    }

    // What is left of the image is read first (up to a bound), so that the device finishes the
    // scan itself: the test backend cancels its reader thread asynchronously, which can leave
    // the thread stuck if it is cut off while it exits.
    void end_image() override {
        if (started_ && !whole_)
            drain();
        // SANE wants sane_cancel after a completed scan too, not just to break one off.
        if (started_)
            sane_cancel(handle_);
        // Clearing all of this makes a second call do nothing, which start_image and the
        // destructor rely on. With the snapshot gone, resolution and area ask the device again.
        started_ = false;
        scanning_.reset();
        whole_.reset();
        wholeOffset_ = 0;
    }

private:
    // The index is what sane_control_option takes; the descriptor still belongs to the backend and
    // is not freed here.
    struct Option {
        SANE_Int index;
        const SANE_Option_Descriptor *descriptor;
    };

    // An active option by name.
    std::optional<Option> option(const char *name) const {
        // SANE keeps the number of options in option 0, so the search below starts at 1. An
        // inactive option is treated as absent.
        SANE_Int count = 0;
        if (sane_control_option(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) !=
            SANE_STATUS_GOOD)
            return std::nullopt;
        for (SANE_Int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle_, i);
            if (d && d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap))
                return Option{i, d};
        }
        return std::nullopt;
    }

    static bool is_number(const Option &o) {
        // The size must be exactly one word, because callers pass the address of a single
        // SANE_Word as the buffer; options holding arrays are left out.
        return (o.descriptor->type == SANE_TYPE_INT || o.descriptor->type == SANE_TYPE_FIXED) &&
               o.descriptor->size == SANE_Int(sizeof(SANE_Word));
    }
    static double word_value(const Option &o, SANE_Word w) {
        // SANE_Fixed carries 16 fraction bits: the word 98304 is 98304 / 65536 = 1.5.
        return o.descriptor->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
    }
    static SANE_Word value_word(const Option &o, double v) {
        // Integer options take the nearest whole number, 299.6 becoming 300.
        return o.descriptor->type == SANE_TYPE_FIXED ? SANE_FIX(v) : SANE_Word(std::lround(v));
    }

    std::optional<double> number(const char *name) const {
        auto o = option(name);
        if (!o || !is_number(*o))
            return std::nullopt;
        SANE_Word w = 0;
        if (sane_control_option(handle_, o->index, SANE_ACTION_GET_VALUE, &w, nullptr) !=
            SANE_STATUS_GOOD)
            return std::nullopt;
        return word_value(*o, w);
    }

    bool set_number(const char *name, double v) {
        auto o = option(name);
        if (!o || !is_number(*o) || !SANE_OPTION_IS_SETTABLE(o->descriptor->cap))
            return false;
        // The backend may round what it is given and still report success, so callers that need
        // the value in force read it back.
        SANE_Word w = value_word(*o, v);
        return sane_control_option(handle_, o->index, SANE_ACTION_SET_VALUE, &w, nullptr) ==
               SANE_STATUS_GOOD;
    }

    std::optional<std::string> text(const char *name) const {
        auto o = option(name);
        if (!o || o->descriptor->type != SANE_TYPE_STRING || o->descriptor->size <= 0)
            return std::nullopt;
        // The extra zero byte ends the string even if the backend fills the whole size.
        std::vector<char> value(size_t(o->descriptor->size) + 1, 0);
        if (sane_control_option(handle_, o->index, SANE_ACTION_GET_VALUE, value.data(), nullptr) !=
            SANE_STATUS_GOOD)
            return std::nullopt;
        return std::string(value.data());
    }

    bool set_text(const char *name, const std::string &v) {
        auto o = option(name);
        if (!o || o->descriptor->type != SANE_TYPE_STRING ||
            !SANE_OPTION_IS_SETTABLE(o->descriptor->cap) ||
            SANE_Int(v.size()) >= o->descriptor->size)
            return false;
        // The buffer has the option's full size, as a backend may copy all of it. The length check
        // above leaves room for the final zero: an option of size 8 takes at most 7 characters.
        std::vector<char> value(size_t(o->descriptor->size), 0);
        std::memcpy(value.data(), v.data(), v.size());
        return sane_control_option(handle_, o->index, SANE_ACTION_SET_VALUE, value.data(),
                                   nullptr) == SANE_STATUS_GOOD;
    }

    std::vector<std::string> string_list(const char *name) const {
        std::vector<std::string> list;
        auto o = option(name);
        if (!o || o->descriptor->constraint_type != SANE_CONSTRAINT_STRING_LIST)
            return list;
        for (auto s = o->descriptor->constraint.string_list; s && *s; ++s)
            list.emplace_back(*s);
        return list;
    }

    // The values a numeric option allows: a range, a list, or only its present value.
    NumberChoices choices_of(const char *name) const {
        NumberChoices c;
        auto o = option(name);
        std::optional<double> now = number(name);
        if (o && is_number(*o) && o->descriptor->constraint_type == SANE_CONSTRAINT_RANGE) {
            const SANE_Range *r = o->descriptor->constraint.range;
            c.minValue = word_value(*o, r->min);
            c.maxValue = word_value(*o, r->max);
            // A quantum of 0 means that SANE accepts any value between the limits.
            c.step = r->quant ? word_value(*o, r->quant) : 0;
            return c;
        }
        c.isRange = false;
        if (o && is_number(*o) && o->descriptor->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            const SANE_Word *list = o->descriptor->constraint.word_list;
            // The first word is the count: {3, 75, 150, 300} gives 75, 150 and 300.
            for (SANE_Word i = 1; i <= list[0]; ++i)
                c.list.push_back(word_value(*o, list[i]));
            return c;
        }
        // A missing or unreadable option gives a list holding just 0, so callers for whom absence
        // matters check option() themselves.
        c.list.push_back(now.value_or(0));
        return c;
    }

    // Pixel types and bit depths.

    std::vector<int64_t> pixel_types() const {
        std::vector<int64_t> types;
        for (const auto &mode : string_list(SANE_NAME_SCAN_MODE)) {
            int64_t t = pixel_type_of_mode(mode);
            // Several modes can stand for the same type; it is listed once.
            if (t >= 0 && !contains(types, t))
                types.push_back(t);
        }
        if (!contains(types, TWPT_BW) && contains(types, TWPT_GRAY) && depth_allows(1))
            types.insert(types.begin(), TWPT_BW);
        // A device without usable modes still offers the type it has now.
        if (types.empty())
            types.push_back(pixel_type());
        return types;
    }

    int64_t pixel_type() const {
        SANE_Parameters p{};
        sane_get_parameters(handle_, &p);
        if (p.format == SANE_FRAME_GRAY)
            return p.depth == 1 ? TWPT_BW : TWPT_GRAY;
        // The separate red, green and blue frames of three-pass scanners count as colour as well.
        return TWPT_RGB;
    }

    std::optional<std::string> mode_for(int64_t type) const {
        // When several modes share a type, the first in the device's list is taken.
        for (const auto &mode : string_list(SANE_NAME_SCAN_MODE))
            if (pixel_type_of_mode(mode) == type)
                return mode;
        return std::nullopt;
    }

    bool set_pixel_type(int64_t type) {
        // Returning early keeps the present mode when it already fits: asking for TWPT_BW in a
        // halftone mode does not switch to the first line-art mode.
        if (type == pixel_type())
            return true;
        std::optional<std::string> mode = mode_for(type);
        bool grayAtOneBit = !mode && type == TWPT_BW;
        if (grayAtOneBit)
            mode = mode_for(TWPT_GRAY);
        // The mode is set before the depth, as a change of mode may change which depths the device
        // has.
        if (!mode || !set_text(SANE_NAME_SCAN_MODE, *mode))
            return false;
        // Gray at depth 1 would still read as TWPT_BW, so leaving black and white raises a depth
        // of 1 to 8, or to 16 where 8 is not offered.
        if (grayAtOneBit)
            set_number(SANE_NAME_BIT_DEPTH, 1);
        else if (type != TWPT_BW && number(SANE_NAME_BIT_DEPTH) == 1.0)
            set_number(SANE_NAME_BIT_DEPTH, depth_allows(8) ? 8 : 16);
        // The device's parameters decide the result, not the success of the single settings.
        return pixel_type() == type;
    }

    std::vector<int64_t> sample_depths() const {
        std::vector<int64_t> depths;
        NumberChoices c = choices_of(SANE_NAME_BIT_DEPTH);
        if (c.isRange) {
            // From a range just the two byte-sized depths are taken: 1 to 16 gives 8 and 16. A
            // word list is taken as it stands, which is how a depth of 1 can appear.
            for (int64_t d : {8, 16})
                if (d >= c.minValue && d <= c.maxValue)
                    depths.push_back(d);
        } else {
            for (double d : c.list)
                depths.push_back(int64_t(d));
        }
        return depths;
    }

    bool depth_allows(int64_t bits) const {
        // The option is checked first because choices_of gives a value even when there is none.
        return option(SANE_NAME_BIT_DEPTH) && contains(sample_depths(), bits);
    }

    int64_t samples() const { return pixel_type() == TWPT_RGB ? 3 : 1; }

    std::vector<int64_t> bit_depths() const {
        if (pixel_type() == TWPT_BW)
            return {1};
        if (!option(SANE_NAME_BIT_DEPTH))
            return {bit_depth()};
        std::vector<int64_t> depths;
        // Depths are offered per pixel, so 8 bits per sample becomes 24 for colour. One bit is
        // left out because it belongs to TWPT_BW.
        for (int64_t d : sample_depths())
            if (d > 1)
                depths.push_back(d * samples());
        if (depths.empty())
            depths.push_back(bit_depth());
        return depths;
    }

    int64_t bit_depth() const {
        SANE_Parameters p{};
        sane_get_parameters(handle_, &p);
        return int64_t(p.depth) * samples();
    }

    bool set_bit_depth(int64_t bits) {
        if (bits == bit_depth())
            return true;
        // The bits must divide evenly among the samples: in colour, 24 sets 8 per sample, while 20
        // is refused.
        if (pixel_type() == TWPT_BW || bits % samples())
            return false;
        return set_number(SANE_NAME_BIT_DEPTH, double(bits / samples())) && bit_depth() == bits;
    }

    // Resolutions (dots per inch) and the scan area (inches).

    const char *resolution_option(int axis) const {
        const char *own = axis ? SANE_NAME_SCAN_Y_RESOLUTION : SANE_NAME_SCAN_X_RESOLUTION;
        // Where an axis has no option of its own, the common one serves; if neither has one,
        // setting either axis changes both.
        return option(own) ? own : SANE_NAME_SCAN_RESOLUTION;
    }

    NumberChoices resolutions(int axis) const { return choices_of(resolution_option(axis)); }

    double resolution(int axis) const {
        // The snapshot is a plain copy of the values, which layout_of also uses for the image
        // being scanned.
        if (scanning_)
            return scanning_->dpi[axis];
        return number(resolution_option(axis)).value_or(kFallbackDpi);
    }

    std::optional<double> set_resolution(int axis, double dpi) {
        if (!set_number(resolution_option(axis), dpi))
            return std::nullopt;
        // Returns what the device settled on, which can differ from what was asked.
        return resolution(axis);
    }

    // An edge of the area in inches, from an option in millimetres or pixels.
    std::optional<double> edge(const char *name, int axis) const {
        auto o = option(name);
        std::optional<double> v = number(name);
        if (!o || !v)
            return std::nullopt;
        // 600 pixels at 300 dots per inch, or 50.8 millimetres, both give 2 inches.
        if (o->descriptor->unit == SANE_UNIT_PIXEL)
            return *v / resolution(axis);
        return *v / kMillimetresPerInch;
    }

    bool set_edge(const char *name, int axis, double inches) {
        auto o = option(name);
        if (!o)
            return false;
        // The inverse of edge(). For options in pixels the result depends on the resolution at
        // this moment.
        double v = o->descriptor->unit == SANE_UNIT_PIXEL ? inches * resolution(axis)
                                                          : inches * kMillimetresPerInch;
        return set_number(name, v);
    }

    Area area() const {
        if (scanning_)
            return scanning_->area;
        auto l = edge(SANE_NAME_SCAN_TL_X, 0), t = edge(SANE_NAME_SCAN_TL_Y, 1);
        auto r = edge(SANE_NAME_SCAN_BR_X, 0), b = edge(SANE_NAME_SCAN_BR_Y, 1);
        if (l && t && r && b)
            return {*l, *t, *r, *b};
        // Without all four edges the area is worked out from the image size: 2550 pixels at 300
        // dots per inch are 8.5 inches. An unknown length gives a height of 0.
        SANE_Parameters p{};
        sane_get_parameters(handle_, &p);
        return {0, 0, p.pixels_per_line / resolution(0), std::max(0, p.lines) / resolution(1)};
    }

    std::optional<Area> set_area(const Area &a) {
        // Read before any edge is changed, so that a refusal can put it back.
        Area before = area();
        if (!option(SANE_NAME_SCAN_TL_X))
            return before; // a fixed area
        bool ok =
            set_edge(SANE_NAME_SCAN_TL_X, 0, a.left) && set_edge(SANE_NAME_SCAN_TL_Y, 1, a.top) &&
            set_edge(SANE_NAME_SCAN_BR_X, 0, a.right) && set_edge(SANE_NAME_SCAN_BR_Y, 1, a.bottom);
        // The edges are set one by one and the chain stops at the first refusal, so some may have
        // moved already; all four are put back.
        if (!ok) {
            set_edge(SANE_NAME_SCAN_TL_X, 0, before.left);
            set_edge(SANE_NAME_SCAN_TL_Y, 1, before.top);
            set_edge(SANE_NAME_SCAN_BR_X, 0, before.right);
            set_edge(SANE_NAME_SCAN_BR_Y, 1, before.bottom);
            return std::nullopt;
        }
        return area();
    }

    // Images.

    ImageLayout layout_of(const SANE_Parameters &p) const {
        ImageLayout l;
        l.width = p.pixels_per_line;
        // SANE gives -1 lines when the length is unknown; the layout then says 0 until
        // read_whole_image fills it in.
        l.length = std::max(0, p.lines);
        bool gray = p.format == SANE_FRAME_GRAY;
        l.pixelType = gray ? (p.depth == 1 ? TWPT_BW : TWPT_GRAY) : TWPT_RGB;
        l.samplesPerPixel = gray ? 1 : 3;
        l.bitsPerSample = TW_INT16(p.depth);
        l.bitsPerPixel = TW_INT16(l.samplesPerPixel * p.depth);
        l.xResolution = resolution(0);
        l.yResolution = resolution(1);
        bool singleChannel = p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN ||
                             p.format == SANE_FRAME_BLUE;
        // A single-channel frame describes one colour's line: 1000 bytes there become 3000 once
        // the three are interleaved.
        l.bytesPerRow = TW_UINT32(p.bytes_per_line) * (singleChannel ? 3 : 1);
        return l;
    }

    // Starts a frame and reads its parameters; `started_` tells whether sane_start succeeded.
    SANE_Status start_frame(SANE_Parameters &p) {
        // Counted before sane_start, so that a reader thread started by the backend shows up as
        // one above the baseline.
        readerBaseline_ = thread_count();
        SANE_Status status = sane_start(handle_);
        if (status != SANE_STATUS_GOOD)
            return status;
        // Set before the parameters are asked for, so that a failure there still leads to
        // sane_cancel.
        started_ = true;
        status = sane_get_parameters(handle_, &p);
        // Stays empty when the length is unknown, and read_some then does not wait.
        frameLeft_.reset();
        if (status == SANE_STATUS_GOOD && p.lines > 0)
            frameLeft_ = size_t(p.lines) * size_t(std::max(0, p.bytes_per_line));
        readerSettled_ = false;
        return status;
    }

    // One sane_read. Before the rest of a frame that fits in a pipe is read, a reader thread
    // of the backend's own (the test backend's) is given time to end: that backend cancels
    // its reader asynchronously once the last byte is read, and a thread cut off inside the
    // allocator leaves an allocator lock taken for good.
    SANE_Status read_some(uint8_t *out, size_t most, SANE_Int &length) {
        // Once the rest fits in the pipe, the reader can write all of it and end without further
        // reads. For a frame of 100000 bytes read 32768 at a time, 67232 and then 34464 are left,
        // so the wait comes before the third read, and once per frame.
        if (frameLeft_ && *frameLeft_ <= kPipeBytes && !readerSettled_) {
            for (int i = 0; i < kReaderWaits && thread_count() > readerBaseline_; ++i)
                ::usleep(kReaderWaitMicroseconds);
            readerSettled_ = true;
        }
        length = 0;
        SANE_Status status =
            sane_read(handle_, out, SANE_Int(std::min<size_t>(most, INT_MAX)), &length);
        // Capped so that a device sending more than it announced cannot wrap the unsigned count
        // round.
        if (status == SANE_STATUS_GOOD && frameLeft_)
            *frameLeft_ -= std::min(*frameLeft_, size_t(std::max<SANE_Int>(0, length)));
        return status;
    }

    void drain() {
        uint8_t chunk[32768];
        for (size_t read = 0; read < kMaxDrainBytes;) {
            SANE_Int length = 0;
            if (read_some(chunk, sizeof chunk, length) != SANE_STATUS_GOOD)
                return;
            // An empty read counts as one byte, so the loop ends even if the device keeps
            // answering with no data.
            read += size_t(std::max<SANE_Int>(1, length));
        }
    }

    // Reads one frame to its end.
    TW_UINT16 read_frame(std::vector<uint8_t> &frame) {
        uint8_t chunk[32768];
        for (;;) {
            SANE_Int length = 0;
            SANE_Status status = read_some(chunk, sizeof chunk, length);
            if (status == SANE_STATUS_EOF)
                return TWCC_SUCCESS;
            if (status != SANE_STATUS_GOOD)
                return condition_of(status);
            // Checked before the chunk is added, so the frame does not grow past the bound.
            if (frame.size() + size_t(length) > kMaxWholeImageBytes)
                return TWCC_LOWMEMORY;
            frame.insert(frame.end(), chunk, chunk + std::max<SANE_Int>(0, length));
        }
    }

    // Reads every frame of an image that cannot stream: the three frames of a three-pass
    // colour image are interleaved, and the length comes from the rows read.
    TW_UINT16 read_whole_image(SANE_Parameters p, ImageLayout &layout) {
        std::vector<uint8_t> image;
        bool separate = p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB;
        size_t sampleBytes = size_t(p.depth) / 8;
        if (separate && sampleBytes == 0)
            return TWCC_OPERATIONERROR; // one-bit colour planes are not combined
        // Starts at the maximum so that the first frame sets it; after that the shortest frame
        // counts: 100, 100 and 98 rows give 98.
        size_t rows = SIZE_MAX;
        for (;;) {
            std::vector<uint8_t> frame;
            if (TW_UINT16 condition = read_frame(frame); condition != TWCC_SUCCESS)
                return condition;
            size_t line = size_t(std::max(1, p.bytes_per_line));
            rows = std::min(rows, frame.size() / line);
            if (!separate) {
                image = std::move(frame);
            } else {
                // SANE numbers the red, green and blue frames consecutively, so the difference is
                // 0, 1 or 2, the sample's place in its pixel. With 8-bit samples and a width of
                // 100, the green of x 2 in row 1 goes to byte (100 + 2) * 3 + 1 = 307.
                size_t width = size_t(p.pixels_per_line),
                       channel = size_t(p.format - SANE_FRAME_RED);
                size_t pixelBytes = 3 * sampleBytes;
                image.resize(std::max(image.size(), rows * width * pixelBytes));
                for (size_t r = 0; r < rows; ++r)
                    for (size_t x = 0; x < width; ++x)
                        std::memcpy(&image[(r * width + x) * pixelBytes + channel * sampleBytes],
                                    &frame[r * line + x * sampleBytes], sampleBytes);
            }
            if (p.last_frame)
                break;
            // Starts the next colour's frame and refreshes `p`, whose format and last_frame steer
            // the next turn.
            if (SANE_Status status = start_frame(p); status != SANE_STATUS_GOOD)
                return condition_of(status);
        }
        layout.length = TW_INT32(std::min<size_t>(rows, INT32_MAX));
        size_t bytes = size_t(layout.length) * layout.bytesPerRow;
        // Cuts off a partial last row, and the rows that a shorter later frame did not reach.
        image.resize(bytes);
        if (invert_)
            for (auto &b : image)
                b = uint8_t(~b);
        // From here on read_rows copies from memory, and end_image has nothing to drain.
        whole_ = std::move(image);
        wholeOffset_ = 0;
        return TWCC_SUCCESS;
    }

    // Used where the device gives no numeric resolution, so that edge and area still have a
    // divisor.
    static constexpr double kFallbackDpi = 72.0;

    SANE_Handle handle_;
    int64_t powerOnType_ = TWPT_GRAY;
    int64_t powerOnDepth_ = 8;
    double powerOnDpi_[2] = {kFallbackDpi, kFallbackDpi};
    Area powerOnArea_;

    struct Snapshot {
        double dpi[2];
        Area area;
    };

    bool started_ = false;
    // Set while a scan is under way, from just before sane_start until end_image or a refused
    // start.
    std::optional<Snapshot> scanning_;
    size_t readerBaseline_ = 0;
    // Bytes of the current frame still to come, by the device's own figures.
    std::optional<size_t> frameLeft_;
    bool readerSettled_ = false;
    bool invert_ = false;
    TW_UINT32 rowBytes_ = 0;
    std::optional<std::vector<uint8_t>> whole_;
    size_t wholeOffset_ = 0;
};

} // namespace

std::unique_ptr<Device> open_sane_device(const std::string &name, TW_UINT16 &condition) {
    SANE_Handle handle = nullptr;
    SANE_Status status = sane_open(name.c_str(), &handle);
    if (status != SANE_STATUS_GOOD || !handle) {
        // From sane_open, SANE_STATUS_INVAL means that the name fits no device, hence TWCC_NODS.
        condition = status == SANE_STATUS_INVAL ? TWCC_NODS : condition_of(status);
        return nullptr;
    }
    condition = TWCC_SUCCESS;
    // The handle now belongs to the SaneDevice, which closes it.
    return std::make_unique<SaneDevice>(handle);
}

} // namespace tvx::twain
