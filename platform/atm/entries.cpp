// The type manager's client entries: the module entry, the session, the version and its
// capabilities, font availability, font selection and the flags.
#include <cstring>

#include "atm/atm.h"
#include "tvxplat/cp1252.h"
#include "type_manager.h"
#include "win32/kernel32.h"

namespace {

constexpr BYTE kMajorVersion = 4;
constexpr BYTE kMinorVersion = 1;
constexpr char kBuild[] = "4.1 FreeType";
// GetVersion's high bit marks the older platform family, for which this library is not made.
constexpr DWORD kOlderPlatformBit = 0x80000000u;

// A face name of at most 31 bytes of the ANSI code page, as UTF-16.
std::u16string face_name(LPCSTR name) {
    std::u16string wide;
    for (size_t i = 0; i < LF_FACESIZE - 1 && name[i]; ++i)
        wide += tvx::cp1252::to_unicode(uint8_t(name[i]));
    return wide;
}

} // namespace

using namespace tvx::atm;

extern "C" {

TVX_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        return (GetVersion() & kOlderPlatformBit) ? FALSE : TRUE;
    if (reason == DLL_PROCESS_DETACH)
        close_session();
    return TRUE;
}

TVX_EXPORT BOOL WINAPI ATMProperlyLoaded(void) {
    if (!installed())
        return FALSE;
    open_session();
    return TRUE;
}

TVX_EXPORT int WINAPI ATMFinish(void) {
    if (busy())
        return ATM_BUSY;
    close_session();
    return ATM_NOERR;
}

TVX_EXPORT WORD WINAPI ATMGetVersion(void) {
    return MAKEWORD(kMajorVersion, kMinorVersion);
}

TVX_EXPORT int WINAPI ATMGetVersionExA(ATMVERSIONINFOA *info) {
    if (!info || info->size < sizeof(ATMVERSIONINFOA))
        return ATM_BADPARAMETER;
    info->version = ATMGetVersion();
    info->capabilities = ATM_CAPS_ANTIALIAS;
    std::memset(info->build, 0, sizeof info->build);
    std::memcpy(info->build, kBuild, sizeof kBuild);
    return ATM_NOERR;
}

TVX_EXPORT BOOL WINAPI ATMFontAvailableA(LPCSTR faceName, int weight, BYTE italic, BYTE, BYTE,
                                         BOOL *exactStyle) {
    if (exactStyle)
        *exactStyle = FALSE;
    if (!faceName || !installed())
        return FALSE;
    FaceMatch match = find_face(face_name(faceName), weight, italic != 0);
    if (!match.face)
        return FALSE;
    if (exactStyle)
        *exactStyle = match.exact ? TRUE : FALSE;
    return TRUE;
}

TVX_EXPORT int WINAPI ATMSelectObject(HDC dc, HGDIOBJ font, WORD, HGDIOBJ *previous) {
    HGDIOBJ replaced = dc && font ? SelectObject(dc, font) : nullptr;
    if (!replaced || replaced == HGDI_ERROR)
        return ATM_SELECTERROR;
    if (previous)
        *previous = replaced;
    return ATM_SELECTED;
}

TVX_EXPORT WORD WINAPI ATMSetFlags(WORD flags, WORD mask) {
    return set_flags(flags, mask);
}

} // extern "C"
