// The sample in-process server that the COM tests load: its ids, its dual interface ISample and
// the enumeration it uses. The server is a plain one (no ATL-like layer): its objects show in
// the live count only through its DllCanUnloadNow.
#pragma once

#include "com/oaidl.h"

// {6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E01}
inline constexpr IID IID_ISample = {
    0x6B0F8A10, 0x3C1E, 0x4D7A, {0x9E, 0x21, 0x5A, 0x1C, 0x0B, 0x7D, 0x3E, 0x01}};
// {6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E02}
inline constexpr CLSID CLSID_Sample = {
    0x6B0F8A10, 0x3C1E, 0x4D7A, {0x9E, 0x21, 0x5A, 0x1C, 0x0B, 0x7D, 0x3E, 0x02}};
// {6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E03}
inline constexpr GUID LIBID_SampleLibrary = {
    0x6B0F8A10, 0x3C1E, 0x4D7A, {0x9E, 0x21, 0x5A, 0x1C, 0x0B, 0x7D, 0x3E, 0x03}};

// A fixed 32-bit underlying type: a caller may pass any value for an enumeration.
enum SampleMode : LONG { SampleOff = 0, SampleSlow = 1, SampleFast = 2 };

// Member ids of ISample.
enum SampleDispid : DISPID {
    kDescribeId = 1,
    kSplitId = 2,
    kNameId = 3,
    kModeId = 4,
    kEnabledId = 5,
    kScaleId = 6,
    kFailId = 7,
};

// What Fail returns.
#define SAMPLE_E_FAILED ((HRESULT)0x80040201L)

struct ISample : IDispatch {
    // text = label repeated count times, joined by '-'.
    virtual HRESULT STDMETHODCALLTYPE Describe(BSTR label, LONG count, BSTR *text) = 0;
    // head = text up to its first blank, length = its length; the result tells whether it is
    // empty.
    virtual HRESULT STDMETHODCALLTYPE Split(BSTR text, BSTR *head, LONG *length,
                                            VARIANT_BOOL *empty) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Name(BSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR *name) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Mode(SampleMode mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Mode(SampleMode *mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL *enabled) = 0;
    // result = factor × amount, where amount is any VARIANT that converts to a real.
    virtual HRESULT STDMETHODCALLTYPE Scale(DOUBLE factor, VARIANT amount, DOUBLE *result) = 0;
    virtual HRESULT STDMETHODCALLTYPE Fail() = 0;
};

// The server's own test export: class factories it made and objects and locks it holds.
typedef void(WINAPI *SampleServerStateFunction)(LONG *factoriesMade, LONG *objects, LONG *locks);
