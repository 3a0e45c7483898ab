// CString: a pointer to terminated characters preceded by their length and room. The empty
// string shares one static representation and owns no memory.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "mfc/afxwin.h"
#include "tvxplat/ascii_case.h"
#include "tvxplat/cp1252.h"
#include "tvxplat/resources.h"

namespace {

// Keeps text in one block, a header with length and room followed by the characters, while the
// object holds just a pointer to the first character. Growing goes through reserve, which moves
// the text to a larger block; set_length then records the length and writes the terminator, so
// room must be made first. Edits such as Insert and Replace build a second string and move it in,
// so an argument pointing into the old buffer stays readable until the copy is done. A string cut
// to length 0 may still own its block.
struct EmptyRepresentation {
    int length = 0;
    int room = 0;
    char terminator = 0;
};

EmptyRepresentation g_empty;

constexpr const char *kWhiteSpace = " \t\r\n\v\f";

size_t length_of(LPCSTR s) {
    return s ? std::strlen(s) : 0;
}

} // namespace

LPSTR CString::empty_chars() noexcept {
    // data() expects a header just before the characters; this layout check lets it work on the
    // static form too, giving length 0 and room 0.
    static_assert(offsetof(EmptyRepresentation, terminator) == sizeof(Data));
    return &g_empty.terminator;
}

// ---- representation

void CString::release() noexcept {
    if (!is_shared_empty())
        tvx::mfc::release(data());
    m_pchData = empty_chars();
}

// Makes room for `length` characters and a terminator, keeping the characters.
void CString::reserve(size_t length) {
    if (length <= size_t(data()->nAllocLength))
        return;
    if (length >= size_t(INT_MAX) - sizeof(Data))
        AfxThrowMemoryException();
    // Room excludes the terminator: for 10 characters the block is the header plus 11 bytes.
    auto *block = static_cast<Data *>(tvx::mfc::allocate(sizeof(Data) + length + 1));
    block->nDataLength = GetLength();
    block->nAllocLength = int(length);
    std::memcpy(block->chars(), m_pchData, size_t(GetLength()) + 1);
    if (!is_shared_empty())
        tvx::mfc::release(data());
    m_pchData = block->chars();
}

void CString::set_length(size_t length) {
    // The static form is left alone; it already has length 0 and a terminator, and callers that
    // need more have reserved first.
    if (is_shared_empty())
        return;
    data()->nDataLength = int(length);
    m_pchData[length] = '\0';
}

void CString::assign(LPCSTR text, size_t length) {
    if (length <= size_t(data()->nAllocLength)) {
        // The source may lie in this buffer, as when TrimLeft passes a later part of it, so the
        // copy must allow overlap. A null text comes with length 0 and is skipped.
        if (length)
            std::memmove(m_pchData, text, length);
        set_length(length);
        return;
    }
    // The old buffer is freed by the move, after the copy, so text may point into it.
    CString fresh;
    fresh.reserve(length);
    std::memcpy(fresh.m_pchData, text, length);
    fresh.set_length(length);
    *this = std::move(fresh);
}

void CString::append(LPCSTR text, size_t length) {
    if (length == 0)
        return;
    size_t old = size_t(GetLength());
    if (length > size_t(INT_MAX) - old)
        AfxThrowMemoryException();
    if (old + length > size_t(data()->nAllocLength)) {
        CString bigger;
        // Doubling keeps repeated appends cheap: with length and room 10, adding 3 characters
        // gives room 20, adding 15 gives 25.
        bigger.reserve(std::max(old + length, old * 2));
        std::memcpy(bigger.m_pchData, m_pchData, old);
        std::memcpy(bigger.m_pchData + old, text, length); // text may be in our old buffer
        bigger.set_length(old + length);
        *this = std::move(bigger);
        return;
    }
    std::memmove(m_pchData + old, text, length);
    set_length(old + length);
}

// ---- construction and assignment

CString::CString() : m_pchData(empty_chars()) {}

CString::CString(const CString &stringSrc) : m_pchData(empty_chars()) {
    assign(stringSrc.m_pchData, size_t(stringSrc.GetLength()));
}

CString::CString(CString &&stringSrc) noexcept : m_pchData(stringSrc.m_pchData) {
    stringSrc.m_pchData = empty_chars();
}

CString::CString(char ch, int nRepeat) : m_pchData(empty_chars()) {
    if (nRepeat < 1)
        return;
    reserve(size_t(nRepeat));
    std::memset(m_pchData, ch, size_t(nRepeat));
    set_length(size_t(nRepeat));
}

CString::CString(LPCSTR lpsz) : m_pchData(empty_chars()) {
    // A pointer whose value fits in 16 bits is a string resource ID, not an address. If no such
    // string is found, the new string stays empty.
    if (lpsz && IS_INTRESOURCE(lpsz)) {
        LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(lpsz)));
        return;
    }
    assign(lpsz, length_of(lpsz));
}

CString::CString(LPCSTR lpch, int nLength) : m_pchData(empty_chars()) {
    // Takes nLength characters without looking for a terminator, so zeros inside the text are
    // kept; null or a length below 1 gives an empty string.
    if (lpch && nLength > 0)
        assign(lpch, size_t(nLength));
}

CString::CString(LPCWSTR lpsz) : m_pchData(empty_chars()) {
    *this = lpsz;
}

CString::~CString() {
    release();
}

void CString::Empty() {
    release();
}

void CString::SetAt(int nIndex, char ch) {
    m_pchData[nIndex] = ch;
}

const CString &CString::operator=(const CString &stringSrc) {
    if (this != &stringSrc)
        assign(stringSrc.m_pchData, size_t(stringSrc.GetLength()));
    return *this;
}

const CString &CString::operator=(CString &&stringSrc) noexcept {
    // Without this check a string moved to itself would free the text it is about to take.
    if (this != &stringSrc) {
        release();
        m_pchData = stringSrc.m_pchData;
        stringSrc.m_pchData = empty_chars();
    }
    return *this;
}

const CString &CString::operator=(char ch) {
    assign(&ch, 1);
    return *this;
}

const CString &CString::operator=(LPCSTR lpsz) {
    assign(lpsz, length_of(lpsz));
    return *this;
}

const CString &CString::operator=(LPCWSTR lpsz) {
    CString converted;
    // Null gives an empty string. Characters are converted one at a time, and one for which
    // from_unicode returns a negative value becomes '?'.
    for (const WCHAR *w = lpsz; w && *w; ++w) {
        int b = tvx::cp1252::from_unicode(*w);
        converted += char(b < 0 ? '?' : b);
    }
    return *this = std::move(converted);
}

const CString &CString::operator+=(const CString &string) {
    append(string.m_pchData, size_t(string.GetLength()));
    return *this;
}

const CString &CString::operator+=(char ch) {
    append(&ch, 1);
    return *this;
}

const CString &CString::operator+=(LPCSTR lpsz) {
    append(lpsz, length_of(lpsz));
    return *this;
}

namespace {

// Lengths are passed so that zeros inside an operand survive; a null operand arrives with length 0
// and adds nothing.
CString concatenate(LPCSTR a, size_t aLength, LPCSTR b, size_t bLength) {
    CString result(a, int(aLength));
    result += CString(b, int(bLength));
    return result;
}

} // namespace

CString AFXAPI operator+(const CString &string1, const CString &string2) {
    return concatenate(string1, size_t(string1.GetLength()), string2, size_t(string2.GetLength()));
}

CString AFXAPI operator+(const CString &string, char ch) {
    return concatenate(string, size_t(string.GetLength()), &ch, 1);
}

CString AFXAPI operator+(char ch, const CString &string) {
    return concatenate(&ch, 1, string, size_t(string.GetLength()));
}

CString AFXAPI operator+(const CString &string, LPCSTR lpsz) {
    return concatenate(string, size_t(string.GetLength()), lpsz, length_of(lpsz));
}

CString AFXAPI operator+(LPCSTR lpsz, const CString &string) {
    return concatenate(lpsz, length_of(lpsz), string, size_t(string.GetLength()));
}

// ---- comparison and parts

int CString::Compare(LPCSTR lpsz) const {
    return std::strcmp(m_pchData, lpsz ? lpsz : "");
}

int CString::CompareNoCase(LPCSTR lpsz) const {
    const unsigned char *a = reinterpret_cast<const unsigned char *>(m_pchData);
    const unsigned char *b = reinterpret_cast<const unsigned char *>(lpsz ? lpsz : "");
    for (;; ++a, ++b) {
        // Going through unsigned char puts bytes above 127 after ASCII. The result is the
        // difference of the first unlike pair: "a" against "B" gives 97 - 98 = -1.
        int ca = static_cast<unsigned char>(tvx::ascii::to_lower(char(*a)));
        int cb = static_cast<unsigned char>(tvx::ascii::to_lower(char(*b)));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

CString CString::Mid(int nFirst) const {
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const {
    // Out-of-range arguments are cut to the text: on "hello", Mid(3, 10) has 2 characters left and
    // gives "lo", and Mid(5, 1) gives an empty string.
    long long first = std::max(nFirst, 0), count = std::max(nCount, 0), length = GetLength();
    if (first > length)
        return CString();
    count = std::min(count, length - first);
    return CString(m_pchData + first, int(count));
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
    int count = std::clamp(nCount, 0, GetLength());
    return CString(m_pchData + GetLength() - count, count);
}

// ---- changes in place

void CString::MakeUpper() {
    for (int i = 0; i < GetLength(); ++i)
        m_pchData[i] = tvx::ascii::to_upper(m_pchData[i]);
}

void CString::MakeLower() {
    for (int i = 0; i < GetLength(); ++i)
        m_pchData[i] = tvx::ascii::to_lower(m_pchData[i]);
}

void CString::MakeReverse() {
    std::reverse(m_pchData, m_pchData + GetLength());
}

void CString::TrimLeft() {
    TrimLeft(kWhiteSpace);
}
void CString::TrimRight() {
    TrimRight(kWhiteSpace);
}

void CString::TrimLeft(char chTarget) {
    char targets[2] = {chTarget, '\0'};
    TrimLeft(targets);
}

void CString::TrimRight(char chTarget) {
    char targets[2] = {chTarget, '\0'};
    TrimRight(targets);
}

void CString::TrimLeft(LPCSTR lpszTargets) {
    std::string_view text(m_pchData, size_t(GetLength()));
    size_t first = text.find_first_not_of(lpszTargets ? lpszTargets : "");
    if (first == std::string_view::npos)
        first = text.size();
    if (first)
        assign(m_pchData + first, text.size() - first);
}

void CString::TrimRight(LPCSTR lpszTargets) {
    std::string_view text(m_pchData, size_t(GetLength()));
    size_t last = text.find_last_not_of(lpszTargets ? lpszTargets : "");
    // Cuts in place and keeps the block: in "ab  " the last character to keep is at 1, so the
    // length becomes 2.
    set_length(last == std::string_view::npos ? 0 : last + 1);
}

int CString::Replace(char chOld, char chNew) {
    int count = 0;
    for (int i = 0; i < GetLength(); ++i) {
        if (m_pchData[i] == chOld) {
            m_pchData[i] = chNew;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew) {
    size_t oldLength = length_of(lpszOld);
    // An empty pattern would match at the same place without end.
    if (oldLength == 0)
        return 0;
    std::string_view text(m_pchData, size_t(GetLength()));
    CString result;
    int count = 0;
    size_t from = 0;
    // The search resumes after the replaced piece and never looks at inserted text: replacing "aa"
    // by "b" in "aaa" gives "ba" and a count of 1.
    for (size_t at; (at = text.find(lpszOld, from, oldLength)) != std::string_view::npos;
         from = at + oldLength) {
        result.append(m_pchData + from, at - from);
        result += lpszNew;
        ++count;
    }
    if (count) {
        result.append(m_pchData + from, text.size() - from);
        *this = std::move(result);
    }
    return count;
}

int CString::Remove(char chRemove) {
    char *end = std::remove(m_pchData, m_pchData + GetLength(), chRemove);
    // Counted before set_length changes GetLength(): for "banana" and 'a' three characters stay,
    // so 6 - 3 = 3.
    int removed = int(m_pchData + GetLength() - end);
    set_length(size_t(end - m_pchData));
    return removed;
}

int CString::Insert(int nIndex, char ch) {
    char text[2] = {ch, '\0'};
    return Insert(nIndex, text);
}

int CString::Insert(int nIndex, LPCSTR pstr) {
    // An index outside the text means its start or its end. A null pstr inserts nothing.
    int at = std::clamp(nIndex, 0, GetLength());
    CString result(m_pchData, at);
    result += pstr;
    result.append(m_pchData + at, size_t(GetLength() - at));
    *this = std::move(result);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    int at = std::max(nIndex, 0);
    if (nCount <= 0 || at >= GetLength())
        return GetLength();
    // Delete(1, 2) on "abcdef" moves the 6 - 1 - 2 = 3 characters from index 3 to index 1, giving
    // "adef"; a count past the end is cut to what is left.
    int count = std::min(nCount, GetLength() - at);
    std::memmove(m_pchData + at, m_pchData + at + count, size_t(GetLength() - at - count));
    set_length(size_t(GetLength() - count));
    return GetLength();
}

// ---- searching

int CString::Find(char ch) const {
    return Find(ch, 0);
}

int CString::Find(char ch, int nStart) const {
    int start = std::max(nStart, 0);
    if (start >= GetLength())
        return -1;
    const void *at = std::memchr(m_pchData + start, ch, size_t(GetLength() - start));
    return at ? int(static_cast<const char *>(at) - m_pchData) : -1;
}

int CString::Find(LPCSTR lpszSub) const {
    return Find(lpszSub, 0);
}

int CString::Find(LPCSTR lpszSub, int nStart) const {
    int start = std::max(nStart, 0);
    // A start equal to the length is allowed, so an empty lpszSub is found at the end: Find("", 5)
    // on "hello" gives 5.
    if (!lpszSub || start > GetLength())
        return -1;
    size_t at = std::string_view(m_pchData, size_t(GetLength())).find(lpszSub, size_t(start));
    return at == std::string_view::npos ? -1 : int(at);
}

int CString::ReverseFind(char ch) const {
    size_t at = std::string_view(m_pchData, size_t(GetLength())).rfind(ch);
    return at == std::string_view::npos ? -1 : int(at);
}

int CString::FindOneOf(LPCSTR lpszCharSet) const {
    if (!lpszCharSet || !*lpszCharSet)
        return -1;
    size_t at = std::string_view(m_pchData, size_t(GetLength())).find_first_of(lpszCharSet);
    return at == std::string_view::npos ? -1 : int(at);
}

// ---- formatting, resources and the buffer

void CString::FormatV(LPCSTR lpszFormat, va_list argList) {
    if (!lpszFormat) {
        Empty();
        return;
    }
    // Measuring consumes a va_list, so it works on a copy and leaves argList for the real pass.
    va_list count;
    va_copy(count, argList);
    int n = std::vsnprintf(nullptr, 0, lpszFormat, count);
    va_end(count);
    if (n < 0) {
        Empty();
        return;
    }
    CString result; // the format may be this string's own text
    std::vsnprintf(result.GetBuffer(n), size_t(n) + 1, lpszFormat, argList);
    result.ReleaseBuffer(n);
    *this = std::move(result);
}

void AFX_CDECL CString::Format(LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void AFX_CDECL CString::Format(UINT nFormatID, ...) {
    CString format;
    va_list args;
    va_start(args, nFormatID);
    // A missing resource empties the string instead of leaving its old text.
    if (format.LoadString(nFormatID))
        FormatV(format, args);
    else
        Empty();
    va_end(args);
}

BOOL CString::LoadString(UINT nID) {
    HINSTANCE module = AfxFindStringResourceHandle(nID); // null would mean the program itself
    const char *text = module ? TvxFindString(module, nID) : nullptr;
    if (!text)
        return FALSE;
    *this = text;
    return TRUE;
}

LPSTR CString::GetBuffer(int nMinBufLength) {
    // A request that is negative or smaller than the text still gives room for the present text.
    // Finish with ReleaseBuffer after writing, since the stored length does not follow changes
    // made through the pointer.
    reserve(size_t(std::max({nMinBufLength, GetLength(), 0})));
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    size_t room = size_t(data()->nAllocLength);
    // A negative length means up to the first zero, searched no further than the room; a length
    // larger than the room is cut to it.
    size_t length = nNewLength < 0 ? strnlen(m_pchData, room) : std::min(size_t(nNewLength), room);
    set_length(length);
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
    GetBuffer(nNewLength);
    // Characters beyond the old length are not filled in; the caller has to write them.
    set_length(size_t(std::clamp(nNewLength, 0, data()->nAllocLength)));
    return m_pchData;
}

void CString::FreeExtra() {
    // Also true for the static form, 0 against 0. Otherwise the copy's room is exactly its length,
    // and a zero-length text gives up its block for the static form.
    if (GetLength() == data()->nAllocLength)
        return;
    CString tight(m_pchData, GetLength());
    *this = std::move(tight);
}
