// Splitting a script line into prefix, command and arguments, and reading argument ranges.
#include "scrimig/command_changes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace scrimig {
namespace {

// The argument text: a pair of backslashes continues the line on the next one; the pair and
// the blanks after it (the joining newline among them) become one space, or nothing when the
// rest of the line is blank.
void FoldContinuations(std::string_view rest, std::string &text) {
    text.clear();
    size_t i = 0;
    while (i < rest.size()) {
        const size_t pair = rest.find("\\\\", i);
        text.append(rest.substr(i, pair == std::string_view::npos ? pair : pair - i));
        if (pair == std::string_view::npos)
            break;
        i = FirstNonBlank(rest, pair + 2);
        if (i == rest.size())
            break;
        text += ' ';
    }
}

// The first and last W bytes of a text of W to 2W bytes, which between them cover it.
template <size_t W> void CopyOverlapping(char *out, const char *from, size_t n) {
    char head[W], tail[W];
    std::memcpy(head, from, W);
    std::memcpy(tail, from + n - W, W);
    std::memcpy(out, head, W);
    std::memcpy(out + n - W, tail, W);
}

// A comma lets the next argument start; its first non-blank character is its start, and the
// text up to the next comma is passed over in one go. With `stopAtPair`, a pair of
// backslashes ends the search and gives false: the text must be folded first.
bool FindArgumentStarts(std::string_view text, std::vector<size_t> &starts, bool stopAtPair) {
    starts.clear();
    const char *p = text.data();
    const size_t n = text.size();
    auto pairStartsAt = [&](size_t i) {
        return p[i] == '\\' && stopAtPair && i + 1 < n && p[i + 1] == '\\';
    };
    size_t i = 0;
    for (;;) {
        // Before an argument: blanks and commas.
        while (i < n && (IsBlank(p[i]) || p[i] == ','))
            ++i;
        if (i == n)
            return true;
        if (pairStartsAt(i))
            return false;
        starts.push_back(i);
        // Inside it, up to its comma.
        for (++i; i < n && p[i] != ','; ++i)
            if (pairStartsAt(i))
                return false;
    }
}

// Copies `text` to `out` and returns its end. The parts of a line are mostly a few bytes
// long: those up to 32 bytes are moved as two overlapping words, not through a call.
char *CopyShortText(char *out, std::string_view text) {
    const char *from = text.data();
    const size_t n = text.size();
    if (n > 32) {
        std::memcpy(out, from, n);
    } else if (n >= 16) {
        CopyOverlapping<16>(out, from, n);
    } else if (n >= 8) {
        CopyOverlapping<8>(out, from, n);
    } else if (n >= 4) {
        CopyOverlapping<4>(out, from, n);
    } else if (n > 0) {
        out[0] = from[0];
        out[n / 2] = from[n / 2];
        out[n - 1] = from[n - 1];
    }
    return out + n;
}

} // namespace

void LineBuffer::Grow(size_t length) {
    // At least doubled, so that a line of many writes moves its text a few times only.
    const size_t capacity = std::max({size_ + length, 2 * capacity_, size_t{256}});
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0)
        std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void CommandChanges::SplitLine(std::string_view text, std::string_view name) {
    // A name that starts the line after its blanks is found there; a name that starts with a
    // blank could start earlier.
    size_t position = FirstNonBlank(text);
    if (name.empty() || IsBlank(name[0]) || !text.substr(position).starts_with(name))
        position = text.find(name);
    ownedLine.assign(text);
    SplitAt(ownedLine, position, name);
}

void CommandChanges::SplitAt(std::string_view text, size_t position, std::string_view name) {
    line = text;
    const std::string_view whole = line;
    if (position == std::string_view::npos) {
        prefix = {};
        commandText.assign(name);
        command = commandText;
        argumentsStart = line.size();
        argumentsFolded = false;
        argumentOffsets.clear();
        return;
    }
    // The name stands in the line at `position`: the prefix and the command are read there.
    prefix = whole.substr(0, position);
    command = whole.substr(position, name.size());
    // Most lines are not continued: their argument text is the rest of the line as it stands.
    argumentsStart = position + name.size();
    argumentsFolded = false;
    if (FindArgumentStarts(ArgumentText(), argumentOffsets, true))
        return;
    argumentsFolded = true;
    FoldContinuations(whole.substr(argumentsStart), foldedArguments);
    FindArgumentStarts(ArgumentText(), argumentOffsets, false);
}

std::string_view CommandChanges::GetArgRange(int first, int last) {
    const int count = ArgumentCount();
    if (first < 0 || first > count || first > last || last < 0 || last > count) {
        Report(ReportKind::Error, msg::ArgumentOutOfBounds);
        throw SkipLine;
    }
    const std::string_view text = ArgumentText();
    const size_t start = first == 0 ? 0 : argumentOffsets[first - 1];
    if (last == 0)
        return count == 0 ? text : text.substr(0, argumentOffsets[0]);
    if (last == count)
        return text.substr(start);

    // Back from the start of the next argument over the blanks, its comma and the blanks
    // before that: what is left ends argument `last`.
    std::ptrdiff_t end = static_cast<std::ptrdiff_t>(argumentOffsets[last]) - 1;
    const auto from = static_cast<std::ptrdiff_t>(start);
    while (end >= from && IsBlank(text[end]))
        --end;
    if (end >= from && text[end] == ',')
        --end;
    while (end >= from && IsBlank(text[end]))
        --end;
    if (end < from) {
        Report(ReportKind::Error, msg::RangeError);
        throw SkipLine;
    }
    return text.substr(start, static_cast<size_t>(end - from + 1));
}

void CommandChanges::WriteLine(std::initializer_list<std::string_view> parts) {
    size_t length = 1;
    for (std::string_view part : parts)
        length += part.size();
    char *out = lineBuffer.Extend(length);
    for (std::string_view part : parts)
        out = CopyShortText(out, part);
    *out = '\n';
    lineBuffer.NoteLineEnd();
}

} // namespace scrimig
