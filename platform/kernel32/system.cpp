// Errors, arithmetic, time, version, synchronisation, code pages, strings and disk space.
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "handles.h"
#include "kernel32_internal.h"
#include "tvxplat/clock.h"
#include "tvxplat/cp1252.h"
#include "tvxplat/faults.h"
#include "tvxplat/root.h"
#include "win32/kernel32.h"

namespace {

// Provides basic kernel32 services on top of POSIX and the C++ library. A failing call tells so by
// its return value and mostly leaves the reason in this per-thread code, which success does not
// clear, so it has to be read right after the failure. Semaphores are objects in the shared handle
// table: creation adds one, and release and wait look it up by handle and meet on its lock and
// condition. The locale query and both text converters share one protocol: size 0 asks for the
// needed length, and a buffer too small fails with nothing written.
thread_local DWORD last_error = 0;

// The count stays between 0 and maximum and changes only under the lock once the handle is out;
// each release signals the condition.
struct Semaphore : tvx::KernelObject {
    std::mutex lock;
    std::condition_variable changed;
    LONG count = 0;
    LONG maximum = 0;
};

} // namespace

extern "C" {

TVX_EXPORT DWORD WINAPI GetLastError(void) { return last_error; }
TVX_EXPORT void WINAPI SetLastError(DWORD code) { last_error = code; }

TVX_EXPORT int WINAPI MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    // The product of two ints is at most 2^62 in magnitude, so 64 bits hold it.
    int64_t product = int64_t(number) * numerator;
    int64_t magnitude = product < 0 ? -product : product;
    // Widened before negating, since -INT_MIN does not fit an int. Working on magnitudes makes the
    // rounding symmetric: -7 * 1 / 2 gives (7 + 1) / 2 = 4, then -4.
    int64_t d = denominator < 0 ? -int64_t(denominator) : denominator;
    // Rounded half away from zero.
    int64_t q = (magnitude + d / 2) / d;
    bool negative = (product < 0) != (denominator < 0);
    int64_t result = negative ? -q : q;
    // Overflow and a zero denominator both return -1, which a caller cannot tell from a true
    // result of -1.
    if (result > INT_MAX || result < INT_MIN)
        return -1;
    return int(result);
}

namespace {
std::atomic<int64_t> g_tickCount{-1}; // TvxKernelSetTickCount; -1: the monotonic clock
}

TVX_EXPORT DWORD WINAPI GetTickCount(void) {
    using namespace std::chrono;
    // Loaded once, so the test and the returned value agree even if another thread sets the count
    // in between.
    int64_t set = g_tickCount.load();
    if (set >= 0)
        return DWORD(uint64_t(set));
    // Cut to 32 bits, so it wraps about every 49.7 days; unsigned differences stay right across
    // one wrap.
    return DWORD(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TVX_EXPORT void TvxKernelSetTickCount(int64_t milliseconds) {
    // Any negative value becomes -1 and gives control back to the monotonic clock.
    g_tickCount.store(milliseconds < 0 ? -1 : milliseconds);
}

TVX_EXPORT DWORD WINAPI GetCurrentThreadId(void) { return DWORD(::gettid()); }
TVX_EXPORT DWORD WINAPI GetCurrentProcessId(void) { return DWORD(::getpid()); }

TVX_EXPORT void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs) {
    // Recursive because the owning thread may enter again; each enter needs its own leave. The
    // mutex is owned by the section until DeleteCriticalSection, which must not run while a thread
    // holds it.
    cs->impl = new std::recursive_mutex;
}
TVX_EXPORT void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    delete static_cast<std::recursive_mutex *>(cs->impl);
    cs->impl = nullptr;
}
TVX_EXPORT void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs) {
    static_cast<std::recursive_mutex *>(cs->impl)->lock();
}
TVX_EXPORT void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs) {
    static_cast<std::recursive_mutex *>(cs->impl)->unlock();
}

// The name is ignored, so two calls with one name give two separate semaphores.
TVX_EXPORT HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG initial, LONG maximum,
                                          LPCSTR) {
    if (maximum <= 0 || initial < 0 || initial > maximum) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto s = std::make_shared<Semaphore>();
    s->count = initial;
    s->maximum = maximum;
    return tvx::HandleTable::the().add(s);
}

TVX_EXPORT BOOL WINAPI ReleaseSemaphore(HANDLE h, LONG count, LPLONG previous) {
    auto s = tvx::HandleTable::the().get_as<Semaphore>(h);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard guard(s->lock);
    // Written as a subtraction because adding count could overflow. With maximum 5 and count 3,
    // releasing 3 fails as 3 > 2, and nothing is released, not even the 2 that would fit.
    if (count <= 0 || s->count > s->maximum - count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (previous)
        *previous = s->count;
    s->count += count;
    // Wakes all waiters because one release may free several units; those that find none left go
    // back to waiting.
    s->changed.notify_all();
    return TRUE;
}

TVX_EXPORT DWORD WINAPI WaitForSingleObject(HANDLE h, DWORD ms) {
    // Processes are tried first; only when this yields no answer is the handle looked up as a
    // semaphore.
    if (auto ended = tvx::wait_for_process(h, ms))
        return *ended;
    auto s = tvx::HandleTable::the().get_as<Semaphore>(h);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    std::unique_lock guard(s->lock);
    // Rechecked on every wake, which covers spurious wakeups and units another waiter took first.
    // With ms 0 it is tested without blocking.
    auto ready = [&] { return s->count > 0; };
    if (ms == INFINITE)
        s->changed.wait(guard, ready);
    else if (!s->changed.wait_for(guard, std::chrono::milliseconds(ms), ready))
        return WAIT_TIMEOUT;
    // Still under the lock, so two waiters cannot take the same unit.
    --s->count;
    return WAIT_OBJECT_0;
}

// Returns the new value, not the old one.
TVX_EXPORT LONG WINAPI InterlockedIncrement(LONG volatile *value) {
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}
TVX_EXPORT LONG WINAPI InterlockedDecrement(LONG volatile *value) {
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

TVX_EXPORT UINT WINAPI GetACP(void) { return 1252; }

namespace {

// The ANSI code page of each primary language the suite meets; Chinese depends on the
// sublanguage (Taiwan and Hong Kong write traditional characters).
struct LanguageCodePage {
    WORD primaryLanguage;
    UINT codePage;
};
// Searched from the top by primary language. Chinese is handled before the search, and a language
// not listed here has no code page, which GetLocaleInfoA reports as an invalid parameter.
constexpr LanguageCodePage kLanguageCodePages[] = {
    {0x00, 1252}, // neutral: the user's default, a Western Windows
    {0x01, 1256}, {0x02, 1251}, {0x03, 1252}, {0x05, 1250}, {0x06, 1252}, {0x07, 1252},
    {0x08, 1253}, {0x09, 1252}, {0x0a, 1252}, {0x0b, 1252}, {0x0c, 1252}, {0x0d, 1255},
    {0x0e, 1250}, {0x0f, 1252}, {0x10, 1252}, {0x11, 932},  {0x12, 949},  {0x13, 1252},
    {0x14, 1252}, {0x15, 1250}, {0x16, 1252}, {0x18, 1250}, {0x19, 1251}, {0x1a, 1250},
    {0x1b, 1250}, {0x1c, 1250}, {0x1d, 1252}, {0x1e, 874},  {0x1f, 1254}, {0x21, 1252},
    {0x22, 1251}, {0x23, 1251}, {0x24, 1250}, {0x25, 1257}, {0x26, 1257}, {0x27, 1257},
    {0x2a, 1258}, {0x2d, 1252}, {0x36, 1252}, {0x38, 1252}, {0x3e, 1252},
};
constexpr WORD kLanguageChinese = 0x04;
constexpr WORD kSublanguageTaiwan = 0x01, kSublanguageHongKong = 0x03;

std::optional<UINT> ansi_code_page_of(LCID locale) {
    // The low ten bits are the primary language and the next six the sublanguage: 0x0404 splits
    // into 4 and 1 and gives 950, 0x0804 into 4 and 2 and gives 936. Higher bits are ignored.
    WORD language = WORD(locale & 0x3ff);
    WORD sublanguage = WORD((locale >> 10) & 0x3f);
    if (language == kLanguageChinese)
        return sublanguage == kSublanguageTaiwan || sublanguage == kSublanguageHongKong ? 950 : 936;
    for (const LanguageCodePage &entry : kLanguageCodePages)
        if (entry.primaryLanguage == language)
            return entry.codePage;
    return std::nullopt;
}

} // namespace

TVX_EXPORT int WINAPI GetLocaleInfoA(LCID locale, DWORD type, LPSTR buffer, int size) {
    std::optional<UINT> codePage = ansi_code_page_of(locale);
    // Only this one type is answered. A null buffer is accepted only with size 0.
    if (type != LOCALE_IDEFAULTANSICODEPAGE || !codePage || size < 0 || (size > 0 && !buffer)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string text = std::to_string(*codePage);
    // Counts the terminator, so "1252" needs 5.
    int needed = int(text.size()) + 1;
    if (size == 0)
        return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), size_t(needed));
    return needed;
}

TVX_EXPORT int WINAPI MultiByteToWideChar(UINT codePage, DWORD, LPCSTR in, int inLength,
                                          LPWSTR out, int outLength) {
    if (!in) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative length takes in the terminator, so the output is terminated too; an explicit
    // length converts just that many bytes and adds none.
    size_t n = inLength < 0 ? std::strlen(in) + 1 : size_t(inLength);
    std::u16string wide;
    const auto *b = reinterpret_cast<const uint8_t *>(in);
    if (codePage == CP_UTF8) {
        for (size_t i = 0; i < n;) {
            uint32_t c = b[i];
            // The lead byte tells how many bytes follow; -1 marks a continuation byte with no
            // lead.
            int extra = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
            // A sequence that would run past the input gives U+FFFD for its lead byte alone, and
            // decoding resumes at the next byte: E2 82 at the end gives two of them.
            if (extra < 0 || i + extra >= n + (extra ? 0 : 1)) {
                wide += u'\xFFFD';
                ++i;
                continue;
            }
            // Keeps the payload bits of the lead byte. For E2 82 AC, 0x2 grows to 0x82 and then to
            // 0x20AC.
            c &= extra == 0 ? 0x7F : extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07;
            for (int k = 1; k <= extra; ++k)
                c = (c << 6) | (b[i + k] & 0x3F);
            i += size_t(extra) + 1;
            // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, giving D83D and
            // DE00.
            if (c >= 0x10000) {
                c -= 0x10000;
                wide += char16_t(0xD800 + (c >> 10));
                wide += char16_t(0xDC00 + (c & 0x3FF));
            } else {
                wide += char16_t(c);
            }
        }
    } else {
        // Every code page other than CP_UTF8 is read as Windows-1252, one unit per byte.
        for (size_t i = 0; i < n; ++i)
            wide += tvx::cp1252::to_unicode(b[i]);
    }
    if (outLength == 0)
        return int(wide.size());
    if (!out || size_t(outLength) < wide.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, wide.data(), wide.size() * sizeof(char16_t));
    return int(wide.size());
}

TVX_EXPORT int WINAPI WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR in, int inLength,
                                          LPSTR out, int outLength, LPCSTR defaultChar,
                                          LPBOOL usedDefault) {
    if (!in) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = 0;
    if (inLength < 0) {
        while (in[n])
            ++n;
        // Counts the terminator, so it is converted with the text.
        ++n;
    } else {
        n = size_t(inLength);
    }
    std::string bytes;
    bool defaulted = false;
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = in[i];
        if (codePage == CP_UTF8) {
            // Joins a surrogate pair and steps over its second half: D83D DE00 becomes 0x1F600.
            // The test of i + 1 keeps the look-ahead inside the input.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (in[++i] - 0xDC00);
            if (c < 0x80) {
                bytes += char(c);
            } else if (c < 0x800) {
                bytes += char(0xC0 | (c >> 6));
                bytes += char(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                bytes += char(0xE0 | (c >> 12));
                bytes += char(0x80 | ((c >> 6) & 0x3F));
                bytes += char(0x80 | (c & 0x3F));
            } else {
                bytes += char(0xF0 | (c >> 18));
                bytes += char(0x80 | ((c >> 12) & 0x3F));
                bytes += char(0x80 | ((c >> 6) & 0x3F));
                bytes += char(0x80 | (c & 0x3F));
            }
            continue;
        }
        int b = tvx::cp1252::from_unicode(char16_t(c));
        // A character with no Windows-1252 byte is replaced by the first byte of defaultChar, or
        // by '?' without one.
        if (b < 0) {
            defaulted = true;
            bytes += defaultChar ? *defaultChar : '?';
        } else {
            bytes += char(b);
        }
    }
    // Set before the size checks, so a call that only measures also learns of replacements. UTF-8
    // output never sets it to true.
    if (usedDefault)
        *usedDefault = defaulted;
    if (outLength == 0)
        return int(bytes.size());
    if (!out || size_t(outLength) < bytes.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, bytes.data(), bytes.size());
    return int(bytes.size());
}

TVX_EXPORT int WINAPI lstrlenW(LPCWSTR s) {
    int n = 0;
    while (s && s[n])
        ++n;
    return n;
}
TVX_EXPORT LPSTR WINAPI lstrcpyA(LPSTR to, LPCSTR from) { return std::strcpy(to, from); }
TVX_EXPORT LPSTR WINAPI lstrcpynA(LPSTR to, LPCSTR from, int max) {
    if (max <= 0)
        return to;
    // max counts the terminator: with max 4, "abcdef" is copied as "abc".
    int i = 0;
    for (; i < max - 1 && from[i]; ++i)
        to[i] = from[i];
    to[i] = 0;
    return to;
}

TVX_EXPORT BOOL WINAPI GetDiskFreeSpaceExA(LPCSTR directory, PULARGE_INTEGER freeToCaller,
                                           PULARGE_INTEGER total, PULARGE_INTEGER totalFree) {
    // A null or empty directory means the current one.
    std::string path = tvx::native_path(directory && *directory ? directory : ".");
    struct statvfs st;
    if (::statvfs(path.c_str(), &st) != 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // f_bavail leaves out blocks reserved for privileged users, while f_bfree includes them, so
    // the caller's figure can be the smaller one.
    uint64_t avail = uint64_t(st.f_bavail) * st.f_frsize;
    uint64_t all = uint64_t(st.f_blocks) * st.f_frsize;
    uint64_t free = uint64_t(st.f_bfree) * st.f_frsize;
    // UINT64_MAX means no fault is set. Any other value can only lower the free space, and then
    // both free figures report it.
    uint64_t injected = TvxFaultFreeSpace(path.c_str());
    if (injected != UINT64_MAX)
        avail = free = std::min(injected, avail);
    if (freeToCaller)
        freeToCaller->QuadPart = avail;
    if (total)
        total->QuadPart = all;
    if (totalFree)
        totalFree->QuadPart = free;
    return TRUE;
}

TVX_EXPORT BOOL WINAPI GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster,
                                         LPDWORD bytesPerSector, LPDWORD freeClusters,
                                         LPDWORD totalClusters) {
    ULARGE_INTEGER avail, total;
    if (!GetDiskFreeSpaceExA(root, &avail, &total, nullptr))
        return FALSE;
    // A fixed geometry of 8 sectors of 512 bytes; the three numbers must agree, because callers
    // multiply them back into bytes. Partial clusters are dropped: 10000 free bytes give 2.
    constexpr uint64_t kCluster = 4096;
    if (sectorsPerCluster)
        *sectorsPerCluster = 8;
    if (bytesPerSector)
        *bytesPerSector = 512;
    // Held at the largest DWORD, since a plain cast would wrap and make a volume of 16 TiB or more
    // look small.
    if (freeClusters)
        *freeClusters = DWORD(std::min<uint64_t>(avail.QuadPart / kCluster, 0xFFFFFFFFu));
    if (totalClusters)
        *totalClusters = DWORD(std::min<uint64_t>(total.QuadPart / kCluster, 0xFFFFFFFFu));
    return TRUE;
}

} // extern "C"
