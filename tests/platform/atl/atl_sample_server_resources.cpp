// The ATL sample server's resources: the registry scripts of its two classes (101, 102) and its
// type library (TYPELIB 1).
#include <cstring>
#include <iterator>

#include "atl_sample_server.h"
#include "com/type_description.h"
#include "tvxplat/resources.h"

namespace {

using tvx::com::invoke_target;

// Registering puts the module's path in place of %MODULE%. NoRemove leaves the shared CLSID key
// standing on unregistering, while ForceRemove clears out whatever an earlier registration left
// under the class's own key. The ids are plain text here, so they must be kept equal to
// CLSID_AtlSample and LIBID_AtlSampleLibrary by hand.
const char kSampleScript[] = R"(HKCR
{
	Tvx.AtlSample.1 = s 'AtlSample Class'
	{
		CLSID = s '{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F03}'
	}
	Tvx.AtlSample = s 'AtlSample Class'
	{
		CLSID = s '{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F03}'
		CurVer = s 'Tvx.AtlSample.1'
	}
	NoRemove CLSID
	{
		ForceRemove {7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F03} = s 'AtlSample Class'
		{
			ProgID = s 'Tvx.AtlSample.1'
			VersionIndependentProgID = s 'Tvx.AtlSample'
			ForceRemove 'Programmable'
			InprocServer32 = s '%MODULE%'
			{
				val ThreadingModel = s 'Apartment'
			}
			'TypeLib' = s '{7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F05}'
		}
	}
}
)";

// This class gets no ProgID, so clients reach it by its CLSID alone.
const char kPlainScript[] = R"(HKCR
{
	NoRemove CLSID
	{
		ForceRemove {7C1E9B20-4D2F-4E8B-AF32-6B2D1C8E4F04} = s 'AtlPlain Class'
		{
			InprocServer32 = s '%MODULE%'
		}
	}
}
)";

const TvxTypeParam kPutLabel[] = {{nullptr, VT_BSTR, PARAMFLAG_FIN, nullptr}};
const TvxTypeParam kGetLabel[] = {{"pLabel", VT_BSTR, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, nullptr}};
// The order is that of Add's C++ parameters, and a parameter's position is also its id:
// GetIDsOfNames answers 1 for "b". FRETVAL turns Sum into the result of Invoke, so a caller passes
// two arguments, not three.
const TvxTypeParam kAddParams[] = {{"a", VT_I4, PARAMFLAG_FIN, nullptr},
                                   {"b", VT_I4, PARAMFLAG_FIN, nullptr},
                                   {"Sum", VT_I4, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, nullptr}};

// Both Label rows share one id and differ in their invoke kind, which is what tells a put from a
// get. The parameter counts are literals and must follow the arrays above.
const TvxTypeFunction kFunctions[] = {
    {"Label", kLabelId, INVOKE_PROPERTYPUT, kPutLabel, 1, invoke_target<&IAtlSample::put_Label>(),
     nullptr},
    {"Label", kLabelId, INVOKE_PROPERTYGET, kGetLabel, 1, invoke_target<&IAtlSample::get_Label>(),
     nullptr},
    {"Add", kAddId, INVOKE_FUNC, kAddParams, 3, invoke_target<&IAtlSample::Add>(), nullptr},
};

const TvxTypeInterface kInterfaces[] = {{"IAtlSample", &IID_IAtlSample,
                                         TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION, kFunctions,
                                         UINT(std::size(kFunctions)), "IAtlSample Interface"}};
const char *const kSampleInterfaces[] = {"IAtlSample"};
// The coclass refers to its interface by name, so this text has to match the name in kInterfaces.
const TvxTypeCoclass kCoclasses[] = {
    {"AtlSample", &CLSID_AtlSample, TYPEFLAG_FCANCREATE, kSampleInterfaces, 1, "AtlSample Class"}};

constexpr TvxTypeLibrary kLibrary = {TVX_TYPELIB_MAGIC,
                                     "AtlSampleLibrary",
                                     &LIBID_AtlSampleLibrary,
                                     1,
                                     0,
                                     0,
                                     "AtlSample 1.0 Type Library",
                                     nullptr,
                                     0,
                                     kInterfaces,
                                     1,
                                     kCoclasses,
                                     1};

// The scripts' sizes leave out the zero that ends each literal. The type library is no serialized
// file but the structure itself, whose pointers hold only inside the process that loaded the
// module.
const TvxBlobResource kBlobs[] = {
    {{0, "REGISTRY"}, {101, nullptr}, kSampleScript, sizeof kSampleScript - 1},
    {{0, "REGISTRY"}, {102, nullptr}, kPlainScript, sizeof kPlainScript - 1},
    {{0, "TYPELIB"}, {1, nullptr}, &kLibrary, sizeof kLibrary},
};

const TvxModuleResources kTables = {nullptr, 0, kBlobs, std::size(kBlobs), nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)
