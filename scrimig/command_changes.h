// One script line taken apart (indentation, command name, argument text, argument starts),
// the arguments read back as text, and the command-table row that decides a line's rule.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scrimig/messages.h"

namespace scrimig {

// A blank is a byte that, read as a signed 8-bit number, is at most 32: NUL, the control
// characters, the space and every byte from 128 to 255.
constexpr bool IsBlank(char c) {
    return static_cast<signed char>(c) <= 32;
}

// The position of the first non-blank character from `from` on; the size when there is none.
constexpr size_t FirstNonBlank(std::string_view text, size_t from = 0) {
    while (from < text.size() && IsBlank(text[from]))
        ++from;
    return from;
}

// The text the rules write for one input line. Its memory is kept from line to line, and a
// write asks for its whole length at once and fills it in place.
class LineBuffer {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        size_ = 0;
        lineEnds_.clear();
    }
    operator std::string_view() const { return {data_.get(), size_}; }
    // The text as a string of its own; the buffer is emptied and keeps its memory.
    std::string Take() {
        std::string text(data_.get(), size_);
        clear();
        return text;
    }
    // Notes that the text so far ends a line with its newline.
    void NoteLineEnd() { lineEnds_.push_back(size_); }
    // Where each noted line ends (after its newline), first to last.
    const std::vector<size_t> &LineEnds() const { return lineEnds_; }
    // The place of `length` more bytes at the end, for the caller to write.
    char *Extend(size_t length) {
        if (length > capacity_ - size_)
            Grow(length);
        char *at = data_.get() + size_;
        size_ += length;
        return at;
    }

private:
    void Grow(size_t length);

    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t capacity_ = 0;
    std::vector<size_t> lineEnds_;
};

class Orvane89Changes;
using RuleOperation = void (Orvane89Changes::*)();

// One row of the command table.
struct CommandRule {
    const char *name; // the command name with its leading "."; null in the end row
    int count;        // the argument count the row applies to; -1 for any count
    int reserved[2];  // always 0
    RuleOperation rule;
};

// The abstract rule class: it holds the current line, split, and the buffer that the rules
// write the line's output into.
class CommandChanges {
public:
    virtual ~CommandChanges() = default;

    // Called at the start of each file.
    virtual void ResetFileState() = 0;
    // Converts one input line into the line buffer.
    virtual void ProcessLine(std::string_view text) = 0;
    // One log report: kind, message id (0 for none) and up to three message arguments.
    virtual void Report(ReportKind kind, int messageId, std::string_view first = {},
                        std::string_view second = {}, std::string_view third = {}) = 0;
    // Takes converted text (whole lines, each ended by a newline) to the output.
    virtual void WriteOutput(std::string_view text) = 0;

    // Splits a copy of `line` after `name`, which must start the line after its leading
    // blanks.
    void SplitLine(std::string_view line, std::string_view name);

    // Arguments first to last (1-based) as they stand in the argument text; first = 0 starts
    // at the beginning of the argument text, last = 0 gives the blanks before argument 1, and
    // last = the argument count runs to the end, trailing text included. The view stays
    // valid until the next split, and after a split of LookupCommand while its line lives.
    // Out of range: reports error 26 and throws SkipLine.
    std::string_view GetArgRange(int first, int last);
    // Argument k alone: GetArgRange(k, k).
    std::string_view Arg(int k) { return GetArgRange(k, k); }

    std::string GetLine() const { return std::string(line); }
    std::string GetPrefix() const { return std::string(prefix); }
    std::string GetCommand() const { return std::string(command); }
    int ArgumentCount() const { return static_cast<int>(argumentOffsets.size()); }

    // The first table row that fits the line by name and argument count, or null. Every row
    // that fits by name splits the line, read where it stands, not copied: the split's texts
    // are those of `line` and live as long as it. With no row found the last split stays.
    const CommandRule *LookupCommand(std::string_view line);

protected:
    // Appends the parts and a newline to the line buffer.
    void WriteLine(std::initializer_list<std::string_view> parts);

    LineBuffer lineBuffer;    // the text produced for the current input line
    std::string_view line;    // the whole line of the split: LookupCommand's, or ownedLine
    std::string_view prefix;  // the text before the command name, in `line`
    std::string_view command; // the command name as the fitting row spells it, in `line`
    // The argument text: the rest of the line from argumentsStart, or, when the line is
    // continued, that rest with its continuations folded, in foldedArguments.
    std::string_view ArgumentText() const {
        return argumentsFolded ? std::string_view(foldedArguments) : line.substr(argumentsStart);
    }
    size_t argumentsStart = 0;
    bool argumentsFolded = false;
    std::string foldedArguments;
    // Offset in the argument text of the first character of each argument. It grows with
    // the line: rows that take any count see any number of arguments.
    std::vector<size_t> argumentOffsets;

private:
    // Splits `text` after `name`, which stands at `position` (npos: nowhere in it).
    void SplitAt(std::string_view text, size_t position, std::string_view name);

    std::string ownedLine;   // the copy of the line that SplitLine splits
    std::string commandText; // the command, for a name that is not in the line
};

} // namespace scrimig
