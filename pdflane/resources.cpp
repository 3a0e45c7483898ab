// pdflane's resources: the menu command's caption and the message texts, the command's icon
// (24 x 24 and 16 x 16, 4 bits per pixel: a white page with a folded corner and a red band), the
// automation class's registry script and the type library.
#include <array>
#include <cstdint>

#include "pdflane/automation_object.h"
#include "pdflane/pdf_component.h"
#include "pdflane/vba_type_library.h"
#include "tvxplat/icon_dib.h"
#include "tvxplat/resources.h"

namespace {

using namespace tvx::icons;

const TvxStringResource kStrings[] = {
    {IDS_PDF_PUBLISH_COMMAND, "Publis&h To PDF...\nPublishes to PDF"},
    {IDS_PDF_ENGINE_MISSING, "ovxpdf.dll not registered or not found."},
    {IDS_PDF_DLL_NOT_FOUND, "DLL Not Found"},
    {IDS_PDF_ENGINE_INIT_FAILED, "Initialization of PDF engine failed."},
    {IDS_PDF_INIT_FAILED_CAPTION, "Initialization failed"},
    {IDS_PDF_DIALOG_MISSING, "ovxpdfui.dll not registered or not found."},
};

// Pixel (x, y) of the page icon of `size` pixels: silver around a page whose top-right corner
// is folded, with a red band across its lower half.
constexpr uint8_t page_pixel(int x, int y, int size) {
    int left = size / 6, right = size - 1 - size / 6, top = 1, bottom = size - 2;
    int fold = size / 4;
    if (x < left || x > right || y < top || y > bottom)
        return kSilver;
    if (x - (right - fold) > y - top)
        return kSilver; // cut off by the fold
    if (x - (right - fold) == y - top || x == left || x == right || y == top || y == bottom)
        return kGrey;
    if (y > size / 2 && y < size / 2 + size / 5)
        return kRed;
    return kWhite;
}

template <int Size> constexpr auto page_icon() {
    return make_dib4<Size, Size>([](int x, int y) { return page_pixel(x, y, Size); });
}

constexpr auto kIconLarge = page_icon<24>();
constexpr auto kIconSmall = page_icon<16>();

// The automation class's registration, for the ATL registrar; %MODULE% is this module's path.
const char kRegistryScript[] = R"(HKCR
{
	OvxPDFVBA.PDFVBASettings.1 = s 'PDFVBASettings Class'
	{
		CLSID = s '{A2524FED-50C1-11d3-8EA3-0090271BECDD}'
	}
	OvxPDFVBA.PDFVBASettings = s 'PDFVBASettings Class'
	{
		CLSID = s '{A2524FED-50C1-11d3-8EA3-0090271BECDD}'
		CurVer = s 'OvxPDFVBA.PDFVBASettings.1'
	}
	NoRemove CLSID
	{
		ForceRemove {A2524FED-50C1-11d3-8EA3-0090271BECDD} = s 'PDFVBASettings Class'
		{
			ProgID = s 'OvxPDFVBA.PDFVBASettings.1'
			VersionIndependentProgID = s 'OvxPDFVBA.PDFVBASettings'
			ForceRemove 'Programmable'
			InprocServer32 = s '%MODULE%'
			{
				val ThreadingModel = s 'Apartment'
			}
			'TypeLib' = s '{A2524FD2-50C1-11d3-8EA3-0090271BECDD}'
		}
	}
}
)";

const TvxBlobResource kBlobs[] = {
    {{0, "REGISTRY"}, {IDR_PDFVBA_REGISTRY, nullptr}, kRegistryScript, sizeof kRegistryScript - 1},
    {{0, "TYPELIB"}, {1, nullptr}, &pdflane::kOvxPdfVbaLibrary, sizeof pdflane::kOvxPdfVbaLibrary},
    {{2, nullptr}, {IDB_PDF_ICONS_LARGE, nullptr}, kIconLarge.data(), kIconLarge.size()},
    {{2, nullptr}, {IDB_PDF_ICONS_SMALL, nullptr}, kIconSmall.data(), kIconSmall.size()},
};

const TvxModuleResources kTables = {
    kStrings, std::size(kStrings), kBlobs, std::size(kBlobs), nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)
