// The command table: which rule rewrites a line, by command name and argument count. The
// first fitting row wins, so a name that is a prefix of another stands after it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "scrimig/orvane89_changes.h"

namespace scrimig {

using O = Orvane89Changes;

const CommandRule Orvane89Changes::CommandTable[] = {
    {kMarkerName.data(), 1, {0, 0}, &O::PreviouslyConvertedRule},
    {".SetOutlineColor", 5, {0, 0}, &O::StoreColorGroupRule},
    {".SetColorOverride", 6, {0, 0}, &O::StoreColorGroupRule},
    {".SetPaperColor", 5, {0, 0}, &O::PaperColorRule},
    {".ApplyUniformFillColor", 5, {0, 0}, &O::StoreColorGroupRule},
    {".ApplyLensEffect", 17, {0, 0}, &O::StoreTwoColorGroupsRule},
    {".ApplyContour", 19, {0, 0}, &O::StoreThreeColorGroupsRule},
    {".ApplyExtrude", 29, {0, 0}, &O::ExtrudeRule},
    {".ApplyRotatedExtrude", 30, {0, 0}, &O::ExtrudeRule},
    {".ApplyTwoColorFill", 19, {0, 0}, &O::TwoColorFillRule},
    {".GetOutlineColor", 5, {0, 0}, &O::SevenColorWarningRule},
    {".GetUniformFillColor", 5, {0, 0}, &O::SevenColorWarningRule},
    {".GetFountainFillColor", 7, {0, 0}, &O::SevenColorWarningRule},
    {".ConvertColor", 10, {0, 0}, &O::ConvertColorRule},
    {".ApplyFountainFill", 8, {0, 0}, &O::ApplyFountainFillRule},
    {".StoreColor", 9, {0, 0}, &O::StoredFillColorRule},
    {".SetFountainFillColor", 6, {0, 0}, &O::SetFountainFillColorRule},
    {".FileExport", 7, {0, 0}, &O::AppendDefaultsRule<", 1, TRUE ">},
    {".MaskGrow", -1, {0, 0}, &O::MaskDefaultsRule},
    {".MaskSimilar", -1, {0, 0}, &O::MaskDefaultsRule},
    {".ObjectAlign", -1, {0, 0}, &O::ObjectAlignRule},
    {".FileNew", 16, {0, 0}, &O::AppendDefaultsRule<", FALSE">},
    {".MaskMagicWand", 9, {0, 0}, &O::MagicWandRule},
    {".ObjectVisible", -1, {0, 0}, &O::ObjectVisibleRule},
    {".ColorMaskRemove", -1, {0, 0}, &O::RemoveObsoleteRule},
    {".ColorMaskLoad", -1, {0, 0}, &O::RemoveObsoleteRule},
    {".ColorMaskSave", -1, {0, 0}, &O::RemoveObsoleteRule},
    {".BrushTextureSettings", 8, {0, 0}, &O::AppendDefaultsRule<", 1, TRUE">},
    {".ColorMaskCreateMask", 5, {0, 0}, &O::AppendDefaultsRule<", 10, 0">},
    {".FillBitmap", 10, {0, 0}, &O::AppendDefaultsRule<", 0, 0">},
    {".MaskLasso", 2, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".EffectEdgeDetect", 2, {0, 0}, &O::EdgeDetectRule},
    {".EffectOffset", 4, {0, 0}, &O::AppendDefaultsRule<", 5, 255, 255, 255, 0">},
    {".EffectEmboss", 4, {0, 0}, &O::AppendDefaultsRule<", 5, 255, 255, 255, 0">},
    {".EffectShear", 3, {0, 0}, &O::AppendDefaultsRule<", 5, 255, 255, 255, 0">},
    {".EffectSwirl", 1, {0, 0}, &O::AppendDefaultsRule<", 100, 100">},
    {".EffectPinchPunch", 1, {0, 0}, &O::AppendDefaultsRule<", 100, 100">},
    {".EffectZigZag", 4, {0, 0}, &O::AppendDefaultsRule<", 100, 100">},
    {".EffectPuzzle", 4, {0, 0}, &O::AppendDefaultsRule<", 123456789, 5, 255, 255, 255, 0">},
    {".EffectRipple", 4, {0, 0}, &O::AppendDefaultsRule<", 0">},
    {".EffectMapToObject", 2, {0, 0}, &O::AppendDefaultsRule<", 0">},
    {".EffectSmokedGlass", 8, {0, 0}, &O::SmokedGlassRule},
    {".EffectVignette", 4, {0, 0}, &O::VignetteRule},
    {".EffectLensFlare", 9, {0, 0}, &O::LensFlareRule},
    {".EffectUnsharpMask", 2, {0, 0}, &O::AppendDefaultsRule<", 10">},
    {".ColorMaskCreateChannel", 4, {0, 0}, &O::AppendDefaultsRule<", 10, 0, \"ColorMask\" ">},
    {".GradientTool", 3, {0, 0}, &O::GradientToolRule},
    {".Gradient", 8, {0, 0}, &O::GradientRule},
    {".ObjectDropShadow", -1, {0, 0}, &O::DropShadowRule},
    {".ObjectNew", 0, {0, 0}, &O::Release7DefaultsRule<" \"Object\", 100, 0">},
    {".ObjectTransparencyTool", -1, {0, 0}, &O::Release7DefaultsRule<", 2, FALSE">},
    {".TransparencyBrushTool", 9, {0, 0}, &O::AppendDefaultsRule<", FALSE">},
    {".EditLayerObject", 1, {0, 0}, &O::EditLayerObjectRule},
    {".MaskScissors", 3, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".RepeatSettings", 16, {0, 0}, &O::RepeatSettingsRule},
    {".MaskRotate", 4, {0, 0}, &O::MaskRotateRule},
    {".ObjectRotate", -1, {0, 0}, &O::ObjectRotateRule},
    {".ObjectSkew", -1, {0, 0}, &O::ObjectSkewRule},
    {".EffectLightSource", 18, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".FilterJPG", 2, {0, 0}, &O::AppendDefaultsRule<", 0, 0, 0">},
    {".FilterWVL", 4, {0, 0}, &O::AppendDefaultsRule<", 0, 0, 0, 0">},
    {".ImageReplaceColors", 8, {0, 0}, &O::ReplaceColorsRule},
    {".TextTool", -1, {0, 0}, &O::TextToolRule},
    {".TextSettings", 11, {0, 0}, &O::TextSettingsRule},
    {".MaskCreate", 2, {0, 0}, &O::CloseBlockRule<".EndMaskCreate">},
    {".MaskFloaterMoveTo", 3, {0, 0}, &O::FloaterMoveToRule},
    {".FileAcquireWithFile", 6, {0, 0}, &O::AcquireWithFileRule},
    {".ImageConvertPaletted", 2, {0, 0}, &O::AppendDefaultsRule<" , 0, FALSE">},
    {".EffectImpressionist", 2, {0, 0}, &O::ImpressionistRule},
    {".EffectAddNoise", 4, {0, 0}, &O::AddNoiseRule},
    {".EffectSharpen", 2, {0, 0}, &O::SharpenRule},
    {".EffectUserDefined", 2, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".EffectRadialBlur", 4, {0, 0}, &O::RadialBlurRule},
    {".ImageConvertDuotone", 2, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".FadeLastCommand", 0, {0, 0}, &O::FadeLastCommandRule},
    {".EffectTheBoss", 8, {0, 0}, &O::AppendDefaultsRule<", TRUE">},
    {".ObjectFeather", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectDuplicate", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectTranslate", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectMergeMode", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectOpacity", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectDelete", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectGroup", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectUngroup", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectThreshold", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectDefringe", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectRemoveMatte", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectFlipHorizontal", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ObjectFlipVertical", -1, {0, 0}, &O::CloseBlockRule<".EndObject">},
    {".ImageConvert", 8, {0, 0}, &O::AppendDefaultsRule<", 0, FALSE">},
    {".PathLoad", 3, {0, 0}, &O::PathLoadRule},
    {nullptr, 0, {0, 0}, nullptr},
};

namespace {

// A row and its name, as the index keeps them.
struct IndexedRow {
    const CommandRule *row;
    std::string_view name;
};

// The rows by the first characters of their names: the rows whose name starts a statement
// are among those whose first characters, as many as the shortest name has and at most eight,
// are the statement's. Those characters are a row's key; the keys are found through a small
// open-addressed hash table.
class CommandIndex {
public:
    static const CommandIndex &the() {
        static const CommandIndex index;
        return index;
    }

    // The rows that may fit `statement` by name, in table order.
    std::span<const IndexedRow> Candidates(std::string_view statement) const {
        if (statement.empty() || statement.size() < keyLength_ ||
            !firstCharacters_[FirstByte(statement)])
            return {};
        const uint64_t key = KeyOf(statement);
        for (size_t slot = SlotOf(key);; slot = (slot + 1) % kSlots) {
            const int16_t group = slots_[slot];
            if (group == kEmpty)
                return {};
            if (groups_[group].key == key)
                return {rows_.data() + groups_[group].first, groups_[group].count};
        }
    }

private:
    static constexpr size_t kMaxKeyLength = sizeof(uint64_t);
    static constexpr size_t kSlots = 256; // more than twice the rows, so that probes stay short
    static constexpr int16_t kEmpty = -1;

    // The rows of one key: rows_[first] on, in table order.
    struct Group {
        uint64_t key;
        size_t first;
        size_t count;
    };

    CommandIndex() {
        for (const CommandRule *row = Orvane89Changes::CommandTable; row->name; ++row) {
            keyLength_ = std::min(keyLength_, std::string_view(row->name).size());
            firstCharacters_[FirstByte(row->name)] = true;
        }
        keyMask_ = keyLength_ == kMaxKeyLength ? ~uint64_t{0} : (uint64_t{1} << 8 * keyLength_) - 1;
        std::vector<std::pair<uint64_t, IndexedRow>> entries;
        for (const CommandRule *row = Orvane89Changes::CommandTable; row->name; ++row)
            entries.push_back({KeyOf(row->name), {row, row->name}});
        // Stable, so that the rows of one key stay in table order; the order of the keys
        // themselves does not matter.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[key, row] : entries) {
            if (groups_.empty() || groups_.back().key != key)
                groups_.push_back({key, rows_.size(), 0});
            ++groups_.back().count;
            rows_.push_back(row);
        }
        slots_.fill(kEmpty);
        for (size_t g = 0; g < groups_.size(); ++g) {
            size_t slot = SlotOf(groups_[g].key);
            while (slots_[slot] != kEmpty)
                slot = (slot + 1) % kSlots;
            slots_[slot] = static_cast<int16_t>(g);
        }
    }

    // The first keyLength_ characters of `text` (it holds that many) as a number.
    uint64_t KeyOf(std::string_view text) const {
        uint64_t key = 0;
        if (text.size() >= kMaxKeyLength)
            std::memcpy(&key, text.data(), kMaxKeyLength); // one load
        else
            std::memcpy(&key, text.data(), text.size());
        return key & keyMask_;
    }

    // Fibonacci hashing: the high bits of the key times 2^64 / phi.
    static size_t SlotOf(uint64_t key) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 56) % kSlots;
    }

    static unsigned char FirstByte(std::string_view text) {
        return static_cast<unsigned char>(text[0]);
    }

    size_t keyLength_ = kMaxKeyLength;
    uint64_t keyMask_ = 0;                    // the bytes of a key that keyLength_ covers
    std::array<bool, 256> firstCharacters_{}; // the bytes that start a name
    std::vector<Group> groups_;
    std::vector<IndexedRow> rows_;
    std::array<int16_t, kSlots> slots_;
};

// Whether `statement` starts with `name`, read eight bytes at a time: the names are 8 to 43
// bytes long, and a call of memcmp per candidate would cost more than the comparison.
bool StartsWithName(std::string_view statement, std::string_view name) {
    const size_t n = name.size();
    if (n < sizeof(uint64_t) || statement.size() < n)
        return statement.starts_with(name);
    auto wordsDiffer = [&](size_t at) {
        uint64_t a, b;
        std::memcpy(&a, statement.data() + at, sizeof a);
        std::memcpy(&b, name.data() + at, sizeof b);
        return a != b;
    };
    size_t at = 0;
    for (; at + sizeof(uint64_t) <= n; at += sizeof(uint64_t))
        if (wordsDiffer(at))
            return false;
    return at == n || !wordsDiffer(n - sizeof(uint64_t));
}

} // namespace

const CommandRule *CommandChanges::LookupCommand(std::string_view text) {
    const size_t start = FirstNonBlank(text);
    std::string_view statement = text.substr(start);
    for (const IndexedRow &entry : CommandIndex::the().Candidates(statement)) {
        if (!StartsWithName(statement, entry.name))
            continue;
        // Where SplitLine would find the name: no row's name starts with a blank.
        SplitAt(text, start, entry.name);
        if (entry.row->count == -1 || entry.row->count == ArgumentCount())
            return entry.row;
    }
    return nullptr;
}

} // namespace scrimig
