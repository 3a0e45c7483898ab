// The sample server built on the ATL-like layer that the ATL tests load: its ids and its two
// interfaces, the dual IAtlSample and the custom IAtlExtra.
#pragma once

#include "com/oaidl.h"

// {7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F01}
inline constexpr IID IID_IAtlSample = {
    0x7C1E9B20, 0x4D2F, 0x4E8B, {0xAF, 0x32, 0x6B, 0x2D, 0x1C, 0x8E, 0x4F, 0x01}};
// {7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F02}
inline constexpr IID IID_IAtlExtra = {
    0x7C1E9B20, 0x4D2F, 0x4E8B, {0xAF, 0x32, 0x6B, 0x2D, 0x1C, 0x8E, 0x4F, 0x02}};
// {7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F03}: aggregatable, registry script 101.
inline constexpr CLSID CLSID_AtlSample = {
    0x7C1E9B20, 0x4D2F, 0x4E8B, {0xAF, 0x32, 0x6B, 0x2D, 0x1C, 0x8E, 0x4F, 0x03}};
// {7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F04}: not aggregatable, registry script 102.
inline constexpr CLSID CLSID_AtlPlain = {
    0x7C1E9B20, 0x4D2F, 0x4E8B, {0xAF, 0x32, 0x6B, 0x2D, 0x1C, 0x8E, 0x4F, 0x04}};
// {7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F05}
inline constexpr GUID LIBID_AtlSampleLibrary = {
    0x7C1E9B20, 0x4D2F, 0x4E8B, {0xAF, 0x32, 0x6B, 0x2D, 0x1C, 0x8E, 0x4F, 0x05}};

// Member ids of IAtlSample.
enum AtlSampleDispid : DISPID { kLabelId = 0x60020000, kAddId = 0x60020002 };

struct IAtlSample : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE put_Label(BSTR label) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Label(BSTR *label) = 0;
    virtual HRESULT STDMETHODCALLTYPE Add(LONG a, LONG b, LONG *sum) = 0;
};

struct IAtlExtra : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Twice(LONG value, LONG *result) = 0;
};
