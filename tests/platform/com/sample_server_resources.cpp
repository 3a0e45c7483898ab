// The sample server's resources: its type library (TYPELIB 1) and, for the reader's tests,
// damaged descriptions as TYPELIB 2 onwards, each broken in one way (see kDamaged below).
#include <iterator>

#include "com/objbase.h"
#include "com/oleauto.h"
#include "com/type_description.h"
#include "sample_server.h"
#include "tvxplat/resources.h"

namespace {

using tvx::com::invoke_target;

const TvxTypeEnumValue kModes[] = {
    {"SampleOff", SampleOff}, {"SampleSlow", SampleSlow}, {"SampleFast", SampleFast}};
// The 3 is the length of kModes, written by hand; a mode added there needs it raised too, or
// readers will not see it.
const TvxTypeEnum kEnums[] = {{"SampleMode", nullptr, kModes, 3, "Speeds of a sample"}};

// Parameters stand in the order of ISample::Describe. An output is described by the type it points
// to plus PARAMFLAG_FOUT: BSTR *text becomes VT_BSTR here, and the reader reports it as a VT_PTR
// to VT_BSTR.
const TvxTypeParam kDescribeParams[] = {
    {"Label", VT_BSTR, PARAMFLAG_FIN, nullptr},
    {"Count", VT_I4, PARAMFLAG_FIN, nullptr},
    {"Text", VT_BSTR, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, nullptr}};
// Only the last output carries PARAMFLAG_FRETVAL, so Empty is what a script sees as the result,
// while Head and Length come back through by-reference arguments.
const TvxTypeParam kSplitParams[] = {
    {"Text", VT_BSTR, PARAMFLAG_FIN, nullptr},
    {"Head", VT_BSTR, PARAMFLAG_FOUT, nullptr},
    {"Length", VT_I4, PARAMFLAG_FOUT, nullptr},
    {"Empty", VT_BOOL, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, nullptr}};
// A property's new value has no name, so GetNames for this member yields just "Name".
const TvxTypeParam kPutName[] = {{nullptr, VT_BSTR, PARAMFLAG_FIN, nullptr}};
const TvxTypeParam kGetName[] = {{"pName", VT_BSTR, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, nullptr}};
// VT_USERDEFINED takes its meaning from the last field, which must match the name of an entry in
// kEnums.
const TvxTypeParam kPutMode[] = {{nullptr, VT_USERDEFINED, PARAMFLAG_FIN, "SampleMode"}};
const TvxTypeParam kGetMode[] = {
    {"pMode", VT_USERDEFINED, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, "SampleMode"}};
const TvxTypeParam kPutEnabled[] = {{nullptr, VT_BOOL, PARAMFLAG_FIN, nullptr}};
const TvxTypeParam kGetEnabled[] = {
    {"pEnabled", VT_BOOL, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, nullptr}};
// Amount is described as a whole VARIANT, so it reaches Scale unconverted and Scale itself does
// the coercion.
const TvxTypeParam kScaleParams[] = {
    {"Factor", VT_R8, PARAMFLAG_FIN, nullptr},
    {"Amount", VT_VARIANT, PARAMFLAG_FIN, nullptr},
    {"Result", VT_R8, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, nullptr}};

// The entries follow the order in which ISample declares its methods. Index and slot hang on that:
// Split is entry 1 and so sits in slot 7 + 1 = 8, after the seven of IUnknown and IDispatch. A put
// and its get share name and id and differ in the invoke kind. The number after each parameter
// table is its length.
const TvxTypeFunction kFunctions[] = {
    {"Describe", kDescribeId, INVOKE_FUNC, kDescribeParams, 3, invoke_target<&ISample::Describe>(),
     "Repeats a label"},
    {"Split", kSplitId, INVOKE_FUNC, kSplitParams, 4, invoke_target<&ISample::Split>(), nullptr},
    {"Name", kNameId, INVOKE_PROPERTYPUT, kPutName, 1, invoke_target<&ISample::put_Name>(),
     "The sample's name"},
    {"Name", kNameId, INVOKE_PROPERTYGET, kGetName, 1, invoke_target<&ISample::get_Name>(),
     "The sample's name"},
    {"Mode", kModeId, INVOKE_PROPERTYPUT, kPutMode, 1, invoke_target<&ISample::put_Mode>(),
     nullptr},
    {"Mode", kModeId, INVOKE_PROPERTYGET, kGetMode, 1, invoke_target<&ISample::get_Mode>(),
     nullptr},
    {"Enabled", kEnabledId, INVOKE_PROPERTYPUT, kPutEnabled, 1,
     invoke_target<&ISample::put_Enabled>(), nullptr},
    {"Enabled", kEnabledId, INVOKE_PROPERTYGET, kGetEnabled, 1,
     invoke_target<&ISample::get_Enabled>(), nullptr},
    {"Scale", kScaleId, INVOKE_FUNC, kScaleParams, 3, invoke_target<&ISample::Scale>(), nullptr},
    {"Fail", kFailId, INVOKE_FUNC, nullptr, 0, invoke_target<&ISample::Fail>(), nullptr},
};

// This count comes from std::size, so a new function needs no change here, though the tests expect
// ten.
const TvxTypeInterface kInterfaces[] = {{"ISample", &IID_ISample,
                                         TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION, kFunctions,
                                         UINT(std::size(kFunctions)), "A sample interface"}};
const char *const kSampleInterfaces[] = {"ISample"};
// The class refers to its interface by name, and that name must be found in kInterfaces.
// TYPEFLAG_FCANCREATE marks it as one that CreateInstance may make.
const TvxTypeCoclass kCoclasses[] = {
    {"Sample", &CLSID_Sample, TYPEFLAG_FCANCREATE, kSampleInterfaces, 1, "A sample class"}};

// The record holds pointers into this module, so it means something only while the module is
// loaded. It serves both as resource 1 and as the model that the damaged copies start from.
constexpr TvxTypeLibrary kLibrary = {TVX_TYPELIB_MAGIC,
                                     "SampleLibrary",
                                     &LIBID_SampleLibrary,
                                     1,
                                     0,
                                     0,
                                     "Sample type library",
                                     kEnums,
                                     1,
                                     kInterfaces,
                                     1,
                                     kCoclasses,
                                     1};

// ---- damaged descriptions, each the good one with one fault

const TvxTypeParam kLongAsBool[] = {{"Count", VT_BOOL, PARAMFLAG_FIN, nullptr}};
// These are Describe's parameters in reverse. Since the real ones are BSTR, LONG and BSTR *,
// number and sizes still agree with the thunk, and the place of the return value is the one thing
// left to object to.
const TvxTypeParam kRetvalFirst[] = {{"Text", VT_BSTR, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, nullptr},
                                     {"Count", VT_I4, PARAMFLAG_FIN, nullptr},
                                     {"Label", VT_BSTR, PARAMFLAG_FIN, nullptr}};
// No entry of kEnums has this name, so the reference cannot be resolved.
const TvxTypeParam kUnknownEnum[] = {{nullptr, VT_USERDEFINED, PARAMFLAG_FIN, "NoSuchEnum"}};
const TvxTypeParam kDateParam[] = {{nullptr, VT_DATE, PARAMFLAG_FIN, nullptr}};

// Each row is an array of one function, so a row decays to the pointer that bad_interface takes.
// Row n ends up in kBadInterfaces[n] and then as TYPELIB n + 2: the fourth row, index 3, is
// TYPELIB 5.
const TvxTypeFunction kBadFunctions[][1] = {
    // the thunk takes three parameters, the description says one
    {{"Describe", kDescribeId, INVOKE_FUNC, kPutName, 1, invoke_target<&ISample::Describe>(),
      nullptr}},
    // a four-byte parameter described as VT_BOOL
    {{"Count", 9, INVOKE_PROPERTYPUT, kLongAsBool, 1, invoke_target<&ISample::put_Mode>(),
      nullptr}},
    // [out, retval] before other parameters
    {{"Describe", kDescribeId, INVOKE_FUNC, kRetvalFirst, 3, invoke_target<&ISample::Describe>(),
      nullptr}},
    // an enumeration the library lacks
    {{"Mode", kModeId, INVOKE_PROPERTYPUT, kUnknownEnum, 1, invoke_target<&ISample::put_Mode>(),
      nullptr}},
    // a type a description may not use
    {{"When", 9, INVOKE_PROPERTYPUT, kDateParam, 1, invoke_target<&ISample::put_Name>(), nullptr}},
    // an invoke kind that is none
    {{"Fail", kFailId, INVOKEKIND(3), nullptr, 0, invoke_target<&ISample::Fail>(), nullptr}},
};

// Keeps the pointer and not a copy, so the function must have static lifetime. The count is fixed
// at 1 to suit the rows above.
TvxTypeInterface bad_interface(const TvxTypeFunction *function) {
    return {"ISample", &IID_ISample, TYPEFLAG_FDUAL, function, 1, nullptr};
}

const TvxTypeInterface kBadInterfaces[] = {
    bad_interface(kBadFunctions[0]), bad_interface(kBadFunctions[1]),
    bad_interface(kBadFunctions[2]), bad_interface(kBadFunctions[3]),
    bad_interface(kBadFunctions[4]), bad_interface(kBadFunctions[5]),
};

// The copy keeps interfaceCount at 1, so interface must point to a single record. Dropping the
// classes leaves the interface as the one part that differs in content from the good library.
TvxTypeLibrary with_interface(const TvxTypeInterface *interface) {
    TvxTypeLibrary library = kLibrary;
    library.interfaces = interface;
    library.coclassCount = 0;
    return library;
}

const char *const kMissingInterface[] = {"IMissing"};
// The opposite case: the interface is sound, but the class names one that the library does not
// contain.
const TvxTypeCoclass kBadCoclass[] = {
    {"Sample", &CLSID_Sample, TYPEFLAG_FCANCREATE, kMissingInterface, 1, nullptr}};

TvxTypeLibrary with_bad_magic() {
    TvxTypeLibrary library = kLibrary;
    library.magic = 0;
    return library;
}

// The count of 1 is inherited from kLibrary and fits kBadCoclass, which has one entry.
TvxTypeLibrary with_coclass(const TvxTypeCoclass *coclass) {
    TvxTypeLibrary library = kLibrary;
    library.coclasses = coclass;
    return library;
}

// A name that lies in another module (the run time's code).
TvxTypeLibrary with_foreign_name() {
    // The function's address is readable and not null, so a plain null check would let it pass;
    // the reader has to notice that it lies outside this module.
    TvxTypeLibrary library = kLibrary;
    library.name = reinterpret_cast<const char *>(&SysAllocString);
    return library;
}

TvxTypeLibrary with_unnamed_library() {
    // Here the name is missing altogether, where the case before has one in the wrong place.
    TvxTypeLibrary library = kLibrary;
    library.name = nullptr;
    return library;
}

// TYPELIB 2 onwards, in the order of tests/platform/com/type_library_test.cpp's table.
const TvxTypeLibrary kDamaged[] = {
    with_interface(&kBadInterfaces[0]),
    with_interface(&kBadInterfaces[1]),
    with_interface(&kBadInterfaces[2]),
    with_interface(&kBadInterfaces[3]),
    with_interface(&kBadInterfaces[4]),
    with_interface(&kBadInterfaces[5]),
    with_coclass(kBadCoclass),
    with_bad_magic(),
    with_foreign_name(),
    with_unnamed_library(),
};

// The type is given by name, with 0 as its number; the entries below do the reverse and use a
// number with a null name.
constexpr TvxResId kTypeLib = {0, "TYPELIB"};

// Number n from 2 to 11 carries kDamaged[n - 2], so a new damaged description inserted in the
// middle shifts the numbers the tests load by. Number 12 points at the good record but is one byte
// short, so size alone gives it away.
const TvxBlobResource kBlobs[] = {
    {kTypeLib, {1, nullptr}, &kLibrary, sizeof kLibrary},
    {kTypeLib, {2, nullptr}, &kDamaged[0], sizeof(TvxTypeLibrary)},
    {kTypeLib, {3, nullptr}, &kDamaged[1], sizeof(TvxTypeLibrary)},
    {kTypeLib, {4, nullptr}, &kDamaged[2], sizeof(TvxTypeLibrary)},
    {kTypeLib, {5, nullptr}, &kDamaged[3], sizeof(TvxTypeLibrary)},
    {kTypeLib, {6, nullptr}, &kDamaged[4], sizeof(TvxTypeLibrary)},
    {kTypeLib, {7, nullptr}, &kDamaged[5], sizeof(TvxTypeLibrary)},
    {kTypeLib, {8, nullptr}, &kDamaged[6], sizeof(TvxTypeLibrary)},
    {kTypeLib, {9, nullptr}, &kDamaged[7], sizeof(TvxTypeLibrary)},
    {kTypeLib, {10, nullptr}, &kDamaged[8], sizeof(TvxTypeLibrary)},
    {kTypeLib, {11, nullptr}, &kDamaged[9], sizeof(TvxTypeLibrary)},
    // a description of the wrong size
    {kTypeLib, {12, nullptr}, &kLibrary, sizeof kLibrary - 1},
};

// Blobs are all this module supplies; the other tables are null with a count of 0.
const TvxModuleResources kTables = {nullptr, 0, kBlobs, std::size(kBlobs), nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)
