// The scripted source's capabilities and generated images.
#include "scripted_device.h"

#include <algorithm>

namespace tvx::twain {

namespace {

class ScriptedDevice : public Device {
public:
    explicit ScriptedDevice(const Script &script) : script_(script), pixelType_(script.pixelType) {}

    void add_capabilities(CapabilityTable &table, const UnitsOf &units) override {
        ChoiceModel type;
        type.offered = [this] { return script_.pixelTypes; };
        type.current = [this] { return pixelType_; };
        type.powerOn = [this] { return script_.defaultPixelType; };
        type.apply = [this](int64_t v) {
            pixelType_ = v;
            return true;
        };
        table.add(make_choice(ICAP_PIXELTYPE, std::move(type)));

        ChoiceModel depth;
        depth.offered = [this] { return std::vector<int64_t>{layout().bitsPerPixel}; };
        depth.current = [this] { return int64_t(layout().bitsPerPixel); };
        depth.powerOn = depth.current;
        depth.apply = [this](int64_t v) { return v == layout().bitsPerPixel; };
        table.add(make_choice(ICAP_BITDEPTH, std::move(depth)));

        // One resolution and one area: a set of another value is answered with these.
        for (TW_UINT16 id : {ICAP_XRESOLUTION, ICAP_YRESOLUTION}) {
            NumberModel dpi;
            dpi.choices = [this] {
                NumberChoices c;
                c.isRange = false;
                c.list = {script_.resolution};
                return c;
            };
            dpi.current = [this] { return script_.resolution; };
            dpi.powerOn = dpi.current;
            dpi.apply = [this](double) { return std::optional<double>(script_.resolution); };
            table.add(make_resolution(id, std::move(dpi), units));
        }
        AreaModel frame;
        frame.current = [this] {
            return Area{0, 0, script_.width / script_.resolution,
                        script_.length / script_.resolution};
        };
        frame.powerOn = frame.current;
        frame.apply = [current = frame.current](const Area &) {
            return std::optional<Area>(current());
        };
        auto dpi = [this] { return script_.resolution; };
        table.add(make_area(std::move(frame), units, dpi, dpi));
    }

    ImageLayout estimate() override { return layout(); }

    ImageStart start_image() override {
        ++image_;
        row_ = 0;
        return {layout(), TWCC_SUCCESS, false};
    }

    RowRead read_rows(uint8_t *out, TW_UINT32 rows) override {
        ImageLayout l = layout();
        RowRead read;
        read.rows = std::min<TW_UINT32>(rows, TW_UINT32(l.length) - row_);
        for (TW_UINT32 r = 0; r < read.rows; ++r, ++row_)
            for (TW_UINT32 b = 0; b < l.bytesPerRow; ++b)
                out[size_t(r) * l.bytesPerRow + b] = uint8_t(b + 3 * row_ + 17 * (image_ - 1));
        read.end = row_ == TW_UINT32(l.length);
        return read;
    }

    void end_image() override {}

    std::optional<TW_PALETTE8> palette() const override {
        if (pixelType_ != TWPT_PALETTE)
            return std::nullopt;
        TW_PALETTE8 p{};
        p.NumColors = 256;
        p.PaletteType = TWPA_RGB;
        for (int i = 0; i < 256; ++i)
            p.Colors[i] = {TW_UINT8(i), TW_UINT8(i), TW_UINT8(255 - i), TW_UINT8(3 * i)};
        return p;
    }

    int images_per_enable() const override { return script_.images; }
    const Quirks &quirks() const override { return script_.quirks; }

private:
    ImageLayout layout() const {
        ImageLayout l;
        l.width = script_.width;
        l.length = script_.length;
        l.pixelType = TW_UINT16(pixelType_);
        l.samplesPerPixel = TW_INT16(samples_per_pixel(pixelType_));
        l.bitsPerSample = TW_INT16(pixelType_ == TWPT_BW ? 1 : script_.bitsPerSample);
        l.bitsPerPixel = TW_INT16(l.samplesPerPixel * l.bitsPerSample);
        l.xResolution = l.yResolution = script_.resolution;
        l.bytesPerRow = row_bytes(l.width, l.bitsPerPixel);
        return l;
    }

    Script script_;
    int64_t pixelType_;
    int image_ = 0;
    TW_UINT32 row_ = 0;
};

} // namespace

std::unique_ptr<Device> make_scripted_device(const Script &script) {
    return std::make_unique<ScriptedDevice>(script);
}

} // namespace tvx::twain
