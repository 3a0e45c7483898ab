// The script's input, the temporary output beside it and the commit, through kernel32's files.
#include "scrimig/script_file.h"

#include <algorithm>

#include "scrimig/messages.h"

namespace scrimig {
namespace {

constexpr DWORD kReadChunk = 64 * 1024;
constexpr size_t kWriteChunk = 64 * 1024;
constexpr char kBackupSuffix[] = ".bak";
constexpr char kTemporaryPrefix[] = "csc";

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool HasScriptExtension(std::string_view path) {
    if (path.size() < 4)
        return false;
    std::string tail;
    for (char c : path.substr(path.size() - 4))
        tail += FoldCase(c);
    return tail == ".csc" || tail == ".csi";
}

bool EndsWithBackslashPair(std::string_view text) {
    return text.size() >= 2 && text.ends_with("\\\\");
}

// Where the folder part of a path ends: after its last separator at position 1 or later.
size_t FolderEnd(std::string_view path) {
    size_t at = path.find_last_of("\\/:");
    return at == std::string_view::npos || at == 0 ? 0 : at;
}

} // namespace

bool FileHandle::Close() {
    if (!IsOpen())
        return true;
    const bool closed = CloseHandle(handle_) != FALSE;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
}

ScriptFile::~ScriptFile() {
    AbortScript();
}

std::string ScriptFile::FolderOfPath(std::string_view path) {
    return std::string(path.substr(0, FolderEnd(path)));
}

void ScriptFile::OpenScript(std::string_view scriptPath) {
    closed = 0;
    path.assign(scriptPath);
    lineNumber = 0;
    inputBuffer.clear();
    inputAt = 0;
    inputAtEnd = false;
    outputBuffer.clear();
    temporaryPath.clear();
    if (!HasScriptExtension(path)) {
        ReportError(msg::BadExtension);
        throw SkipFile;
    }
    input.Reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!input.IsOpen()) {
        ReportError(msg::InputNotOpened);
        throw SkipFile;
    }
    // The temporary is made new, under a name nobody else holds, in the script's own folder,
    // so that the final move stays on one file system and replaces nothing of the user's.
    const size_t folderEnd = FolderEnd(path);
    const std::string folder = folderEnd ? path.substr(0, folderEnd + 1) : std::string();
    char name[MAX_PATH] = {};
    if (GetTempFileNameA(folder.c_str(), kTemporaryPrefix, 0, name) == 0) {
        ReportError(msg::TempNotCreated);
        throw StopBatch;
    }
    temporaryPath = name;
    output.Reset(CreateFileA(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr));
    if (!output.IsOpen()) {
        ReportError(msg::TempNotCreated);
        throw StopBatch;
    }
    lineNumber = 1;
}

bool ScriptFile::FillInput() {
    if (inputAt == inputBuffer.size()) {
        inputBuffer.clear();
        inputAt = 0;
    }
    const size_t kept = inputBuffer.size();
    inputBuffer.resize(kept + kReadChunk);
    DWORD got = 0;
    const BOOL read = ReadFile(input.Get(), inputBuffer.data() + kept, kReadChunk, &got, nullptr);
    inputBuffer.resize(kept + (read ? got : 0));
    if (!read) {
        ReportError(msg::ReadError);
        throw SkipFile;
    }
    return got != 0;
}

bool ScriptFile::ReadPhysicalLine(std::string &text) {
    text.clear();
    bool any = false;
    for (;;) {
        if (inputAt == inputBuffer.size() && !FillInput()) {
            inputAtEnd = true;
            return any;
        }
        any = true;
        const size_t newline = inputBuffer.find('\n', inputAt);
        const size_t end = newline == std::string::npos ? inputBuffer.size() : newline;
        text.append(inputBuffer, inputAt, end - inputAt);
        if (newline == std::string::npos) {
            inputAt = inputBuffer.size();
            continue;
        }
        inputAt = newline + 1;
        // Only the carriage return of a CR LF pair belongs to the line end.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        return true;
    }
}

std::string ScriptFile::ReadScriptLine() {
    if (closed)
        return {};
    std::string text;
    ReadPhysicalLine(text);
    overlongText.clear();
    // A line too long to be read as one is not cut: it goes on whole, and its end does not
    // continue it.
    auto refuseOverlong = [&](const std::string &physical) {
        if (physical.size() <= kMaxLineLength)
            return;
        overlongText = std::move(text);
        ReportError(msg::LineTooLong);
        throw SkipLine;
    };
    refuseOverlong(text);
    std::string next;
    while (EndsWithBackslashPair(text) && ReadPhysicalLine(next)) {
        text += '\n';
        text += next;
        refuseOverlong(next);
    }
    return text;
}

void ScriptFile::WriteScriptText(std::string_view text) {
    for (size_t start = 0; start < text.size();) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            outputBuffer.append(text.substr(start));
            break;
        }
        outputBuffer.append(text.substr(start, newline - start));
        outputBuffer += "\r\n";
        ++lineNumber;
        start = newline + 1;
    }
    if (outputBuffer.size() >= kWriteChunk)
        FlushOutput();
}

void ScriptFile::FlushOutput() {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(outputBuffer.size());
    const bool ok =
        size == 0 ||
        (WriteFile(output.Get(), outputBuffer.data(), size, &written, nullptr) && written == size);
    outputBuffer.clear();
    if (!ok) {
        ReportError(msg::WriteError);
        throw StopBatch;
    }
}

void ScriptFile::CloseBoth() {
    input.Close();
    output.Close();
}

void ScriptFile::RemoveTemporary() {
    if (!temporaryPath.empty())
        DeleteFileA(temporaryPath.c_str());
    temporaryPath.clear();
}

void ScriptFile::CommitScript() {
    // Until the output is complete and closed the conversion stays open, so that a failure
    // here is cleaned up as any other.
    FlushOutput();
    input.Close();
    if (!output.Close()) {
        ReportError(msg::WriteError);
        throw StopBatch;
    }
    closed = 1;
    lineNumber = 0;
    const std::string backup = path + kBackupSuffix;
    if (!MoveFileA(path.c_str(), backup.c_str())) {
        RemoveTemporary();
        ReportError(msg::OriginalNotRenamed);
        throw StopBatch;
    }
    if (!MoveFileA(temporaryPath.c_str(), path.c_str())) {
        // The script goes back to its name, so that it is never found only as its backup.
        MoveFileA(backup.c_str(), path.c_str());
        RemoveTemporary();
        ReportError(msg::TempNotRenamed);
        throw StopBatch;
    }
    temporaryPath.clear();
}

void ScriptFile::AbortScript() {
    if (closed)
        return;
    closed = 1;
    CloseBoth();
    RemoveTemporary();
    lineNumber = 0;
}

} // namespace scrimig
