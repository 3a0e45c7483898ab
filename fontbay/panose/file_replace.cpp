// The temporary file, its writes and the move onto the target.
#include "fontbay/panose/file_replace.h"

#include "win32/kernel32.h"

namespace {

// Writes all pieces to a temporary file, closes it, and only then moves it onto the target, so a
// failed write never touches the target.
bool write_pieces(const std::string &path, std::initializer_list<std::span<const uint8_t>> pieces) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    for (auto piece : pieces) {
        DWORD written = 0;
        // A short write counts as failure, and after one failure the remaining pieces are skipped.
        ok = ok && WriteFile(file, piece.data(), DWORD(piece.size()), &written, nullptr) &&
             written == piece.size();
    }
    // CloseHandle comes first so that it runs after a failed write too; the file was opened
    // without sharing and could not be moved while open.
    return CloseHandle(file) && ok;
}

} // namespace

bool PanoseWriteFileThroughTemporary(const std::string &target,
                                     std::initializer_list<std::span<const uint8_t>> pieces,
                                     PanoseReplace replace) {
    const std::string temporary = target + ".new";
    const DWORD flags = replace == PanoseReplace::Always ? MOVEFILE_REPLACE_EXISTING : 0;
    if (write_pieces(temporary, pieces) && MoveFileExA(temporary.c_str(), target.c_str(), flags))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}
