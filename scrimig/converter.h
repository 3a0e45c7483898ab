// The conversion driver: one script file at a time through the per-line engine, its report
// lines numbered by output line, and the error and warning counts of a batch.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scrimig/orvane89_changes.h"
#include "scrimig/script_file.h"

namespace scrimig {

// What became of one file.
enum class FileOutcome {
    Converted,        // committed (its report may hold errors of single lines)
    AlreadyConverted, // it carries the release-10 marker and was left as it was
    Abandoned,        // a failure left it untouched
};

// A message's format text, taken apart once into the literal text before each conversion.
class MessageFormat {
public:
    explicit MessageFormat(std::string text);

    // Appends the message to `out` with "%s" taking the next of `texts`, "%d" the next of
    // `numbers` and "%%" a percent sign, as printf writes them (a text up to its first NUL).
    // The messages use no other conversion: any other, or one more than there are arguments
    // of its kind, gives false, and `out` is then left as it was.
    bool AppendTo(std::string &out, std::span<const std::string_view> texts,
                  std::span<const int> numbers) const;
    const std::string &Text() const { return text_; }

private:
    // Literal text of text_ [start, start + length), then the conversion: 's', 'd', '%', or
    // NUL after the last literal.
    struct Piece {
        size_t start;
        size_t length;
        char conversion;
    };

    std::string text_;
    std::vector<Piece> pieces_;
    bool simple_ = true; // only the conversions above
};

class Converter : public Orvane89Changes, public ScriptFile {
public:
    // Converts one script; StopBatch is passed on, after the script is back as it was.
    FileOutcome ConvertFile(std::string_view scriptPath);
    // Logs a file that is not opened at all, with the error of why, as ConvertFile would.
    void RefuseFile(std::string_view scriptPath, int messageId);
    // Logs the totals and zeroes the counters.
    void ShowSummary();

    void Report(ReportKind kind, int messageId, std::string_view first = {},
                std::string_view second = {}, std::string_view third = {}) override;
    void WriteOutput(std::string_view text) override { WriteScriptText(text); }
    void ReportError(int messageId) override { Report(ReportKind::Error, messageId); }
    virtual void Log(const std::string &text) = 0;

    int ErrorCount() const { return errorCount; }
    int WarningCount() const { return warningCount; }

protected:
    int errorCount = 0;
    int warningCount = 0;

private:
    void ConvertLines();
    void LogFileHeading(std::string_view scriptPath);
    // The format of message `id`, loaded from the string table once.
    const MessageFormat &FormatOf(int id);

    bool previouslyConverted = false;
    // The ids of the program's messages are small: theirs are kept, any other is loaded anew.
    static constexpr int kCachedMessages = 64;
    std::array<std::optional<MessageFormat>, kCachedMessages> messageFormats;
    std::optional<MessageFormat> uncachedFormat;
    std::string reportLine; // the report being logged, its memory kept from one to the next
};

// Message `id` of the program's string table formatted with the arguments; empty for id 0.
std::string FormatMessage(int id, std::string_view first = {}, std::string_view second = {},
                          std::string_view third = {});
std::string FormatMessage(int id, int first, int second = 0);

} // namespace scrimig
