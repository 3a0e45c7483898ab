// The rule class for scripts of releases 7, 8 and 9: the per-line engine (ProgID and path
// replacement, the release-10 marker, the held fountain fill, the gradient capture) and the
// rewrite rules that the command table names.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scrimig/command_changes.h"
#include "scrimig/script_numbers.h"

namespace scrimig {

// A text fixed at compile time, so that a table row can name a rule together with its text.
template <size_t N> struct FixedText {
    char text[N];
    constexpr FixedText(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// The first words of the marker line that a conversion writes before a file's first statement.
inline constexpr std::string_view kMarkerName = "REM Updated to Orvane 10 format by CScrimig";
inline constexpr std::string_view kMarkerVersion = "10.0";

class Orvane89Changes : public CommandChanges {
public:
    // The 91 rows in the order they are tried, then an end row whose name is null.
    static const CommandRule CommandTable[];

    void ResetFileState() override;
    void ProcessLine(std::string_view text) override;

    // Empties the line buffer, converts `text` (one logical line) and returns the output
    // lines for it, each ended by a newline; text flushed meanwhile has gone to WriteOutput.
    std::string ConvertLine(std::string_view text);
    // Converts `text` as ConvertLine does and hands its output lines to WriteOutput, keeping
    // the line buffer's memory for the next line.
    void ConvertLineToOutput(std::string_view text);
    // Called after a file's last line: returns what is still held for the file (a fountain
    // fill waiting for its colour lines), in the form of ConvertLine.
    std::string ConvertEndOfFile();
    // Hands `text` to WriteOutput as it stands, after what is due before any line (the marker,
    // a held fill), for a line that must not be converted.
    void PassLineThrough(std::string_view text);
    // Hands the line buffer to WriteOutput now and empties it, so that later reports carry
    // the number of the next output line.
    void FlushLineBuffer();
    // The text with old ProgIDs and registry paths replaced; reports each replacement.
    std::string ReplaceProgIds(std::string_view text);
    // Writes the held ".ApplyFountainFill" line and reports the colour calls made for it.
    void EmitHeldFountainFill();

    // Where the lines of `text` end (after each newline), when `text` is the line buffer and
    // no text that this file's lines are made of has held a newline of its own, so that each
    // newline of the buffer ends a written line; null otherwise.
    const std::vector<size_t> *LineEndsOf(std::string_view text) const {
        const std::string_view buffer = lineBuffer;
        if (newlineInInput || text.data() != buffer.data() || text.size() != buffer.size())
            return nullptr;
        return &lineBuffer.LineEnds();
    }

    // Whether a colour group's text starts with a colour-model code (a variable or an
    // expression counts as one).
    static bool IsColorModelCode(std::string_view text);

protected:
    // Per-file state.
    int skipCountdown = 0;         // set to 2 by a nine-argument ".StoreColor" line
    int heldFillPending = 0;       // set by each rewritten ".SetFountainFillColor" line
    int markerPending = 1;         // 1 until the marker line is written for this file
    int legacyBitmapScript = 0;    // the last replacement was the bitmap editor's of release 7/8
    int bitmapRelease7 = 0;        // a release-7 bitmap-editor ProgID was replaced
    int gradientCapture = 0;       // the lines after ".GradientTool" are being captured
    int heldFillWaiting = 0;       // an ".ApplyFountainFill" line is held and not yet written
    std::string heldText;          // the text arguments of the last ".TextTool" line
    size_t heldTextLineLength = 0; // the length of that whole line
    std::string heldFillArguments;
    std::string heldFillPrefix;
    std::string capturedLines[3];
    int capturedCount = 0;

private:
    // A line handed to the engine held a newline (a continued line): the newlines of the
    // written text are then not only those that end lines. Cleared with the held texts, which
    // are all made of this file's lines.
    bool newlineInInput = false;
    std::string replacedLine; // the current line after ReplaceProgIds, when it had old texts

    // ReplaceProgIds into `replaced`, whose memory serves again for the next line.
    void ReplaceProgIdsInto(std::string_view text, std::string &replaced);
    void NoteNewlines(std::string_view text);
    void WriteMarkerIfDue(std::string_view line);
    void ReleaseHeldFill(const CommandRule *rule);
    void CaptureGradientLine(std::string_view line);
    void RunRule(const CommandRule &rule);
    void WriteHeldFillLine();

    // Shared pieces of the rules.
    void ReportFixedDefault() { Report(ReportKind::Info, msg::FixedDefault, command); }
    void SplitColorGroups(int groups);
    void WriteWithTail(std::string_view name, int firstArgument, std::string_view tail);
    std::string_view RotationDegrees(IntegerDigits &digits);
    void WriteEndObject(bool withPrefix);

    // Rules of the release-10 marker and of the colour and fill commands.
    void PreviouslyConvertedRule();
    void StoreColorGroupRule();
    void PaperColorRule();
    void StoreTwoColorGroupsRule();
    void StoreThreeColorGroupsRule();
    void ExtrudeRule();
    void TwoColorFillRule();
    void SevenColorWarningRule();
    void ConvertColorRule();
    void ApplyFountainFillRule();
    void StoredFillColorRule();
    void SetFountainFillColorRule();
    void ReplaceColorsRule();

    // Rules that append release-10 defaults or close a block.
    template <FixedText Defaults> void AppendDefaultsRule() {
        WriteLine({line, Defaults.view()});
        ReportFixedDefault();
    }
    template <FixedText Closing> void CloseBlockRule() {
        WriteLine({line});
        WriteLine({prefix, Closing.view()});
        ReportFixedDefault();
    }
    void MaskDefaultsRule();
    void GradientToolRule();
    void RemoveObsoleteRule();

    // Object rules that depend on the script's release.
    void ObjectAlignRule();
    void ObjectVisibleRule();
    void DropShadowRule();
    // The object's release-10 defaults when the script is release 7's, then ".EndObject".
    template <FixedText Defaults> void Release7DefaultsRule() {
        WriteLine({line, bitmapRelease7 ? Defaults.view() : std::string_view{}});
        WriteEndObject(false);
        ReportFixedDefault();
    }
    void ObjectRotateRule();
    void ObjectSkewRule();

    // Rules that rebuild a command from its arguments.
    void MagicWandRule();
    void EdgeDetectRule();
    void SmokedGlassRule();
    void VignetteRule();
    void LensFlareRule();
    void EditLayerObjectRule();
    void RepeatSettingsRule();
    void MaskRotateRule();
    void FloaterMoveToRule();
    void AcquireWithFileRule();
    void ImpressionistRule();
    void AddNoiseRule();
    void SharpenRule();
    void RadialBlurRule();
    void FadeLastCommandRule();
    void PathLoadRule();

    // Gradient and text rules.
    void GradientRule();
    void TextToolRule();
    void TextSettingsRule();
    void WriteTextSetting(std::string_view key, std::string_view value, bool quoted);
    void WriteHeldTextAppends(size_t limit);
    void RefuseTextOutputBeyond(size_t limit);
};

} // namespace scrimig
