// A script file under conversion: its input read line by line, the converted text written to
// an exclusive temporary file beside it, and the commit that keeps the original as a backup.
#pragma once

#include <string>
#include <string_view>

#include "win32/windows.h"

namespace scrimig {

// Owns one open file handle; closing it is checked by whoever needs to know.
class FileHandle {
public:
    FileHandle() = default;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle() { Close(); }

    void Reset(HANDLE h) {
        Close();
        handle_ = h;
    }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    // False when the handle was open and closing it failed.
    bool Close();

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

class ScriptFile {
public:
    // The longest physical line read as a line of its own; a longer one is passed on whole.
    static constexpr size_t kMaxLineLength = 1023;

    virtual ~ScriptFile();
    virtual void ReportError(int messageId) = 0;

    // Checks the extension, opens the script and creates the temporary beside it.
    void OpenScript(std::string_view scriptPath);
    // The next logical line (physical lines ended by two backslashes continue it), without
    // its newline; empty text when closed. A physical line longer than kMaxLineLength reports
    // error 25, ends the logical line and throws SkipLine; OverlongText() then holds all of it.
    std::string ReadScriptLine();
    // Writes converted text; each newline goes out as a carriage return and a line feed.
    void WriteScriptText(std::string_view text);
    // Keeps the script as its backup and puts the converted text at its name.
    void CommitScript();
    // Closes what is open and deletes the temporary; the script stays as it was.
    void AbortScript();
    // The text before the last folder separator ("\", "/" or ":") at position 1 or later.
    static std::string FolderOfPath(std::string_view path);

    // Whether a read has run into the end of the input.
    bool InputAtEnd() const { return inputAtEnd; }
    int LineNumber() const { return lineNumber; }
    // The logical line that the last SkipLine of ReadScriptLine stood for.
    const std::string &OverlongText() const { return overlongText; }
    const std::string &ScriptPath() const { return path; }

protected:
    std::string path;
    int closed = 1;
    int lineNumber = 0;

private:
    // One physical line without its newline (the carriage return of a CR LF dropped); false
    // when the input had nothing left.
    bool ReadPhysicalLine(std::string &text);
    bool FillInput();
    void FlushOutput();
    void CloseBoth();
    void RemoveTemporary();

    FileHandle input;
    FileHandle output;
    std::string temporaryPath;
    std::string inputBuffer;
    size_t inputAt = 0;
    bool inputAtEnd = false;
    std::string outputBuffer;
    std::string overlongText;
};

} // namespace scrimig
