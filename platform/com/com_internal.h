// What the run time's parts share: its allocator, its live-object count, GUID text and the
// conversion between BSTRs and code-page 1252 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "com/oleauto.h"

namespace tvx::com {

// A block of the run time (task memory, BSTRs, arrays): null under TVX_FAULT_HEAP_ALLOC.
void *allocate(size_t bytes);
void release(void *block);

// Counts the run time's own objects as they are made (+1) and freed (-1).
void count_object(LONG change);
// Loaded servers whose DllCanUnloadNow does not answer S_OK.
size_t busy_servers();

// Whether the calling thread is in an apartment.
bool in_apartment();

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
std::string guid_text(REFGUID guid);
// The GUID of its braced form (either case), or nothing.
std::optional<GUID> parse_guid(std::string_view text);

// A new BSTR of UTF-16 text, or of code-page 1252 text; null when the allocation fails.
BSTR make_bstr(std::u16string_view text);
BSTR make_bstr_from_ansi(std::string_view text);
// A BSTR's text (zeros included), and code-page 1252 text of a zero-terminated wide string.
std::u16string_view bstr_view(BSTR text);
std::string ansi_of(LPCOLESTR text);

// Stores a new BSTR into `out` when it is not null; E_OUTOFMEMORY when that fails.
HRESULT hand_out_bstr(BSTR *out, std::string_view ansiText);

} // namespace tvx::com

namespace tvx::com {

// Whether a VARIANT's type is one the run time knows: a scalar, an array of one, or a reference
// to either (VT_VARIANT only by reference or in arrays).
bool valid_variant_type(VARTYPE type);
// The bytes a value of a scalar type (or VT_VARIANT) takes in an array or behind a reference;
// 0 for a type without a fixed size.
size_t value_size(VARTYPE type);
// An exact copy of a BSTR (null stays null); E_OUTOFMEMORY when it cannot be made.
HRESULT copy_bstr(BSTR from, BSTR *to);

} // namespace tvx::com
