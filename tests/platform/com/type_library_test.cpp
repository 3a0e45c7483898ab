// Type libraries read from the sample server's description: what its type information tells,
// the damaged descriptions the reader refuses, and registration under TypeLib and Interface
// through the run time that "oleaut32.dll" names.
#include "sample_server_test.h"
#include "win32/kernel32.h"

namespace {

using tvx::testing::Bstr;
using tvx::testing::Ptr;
using tvx::testing::SampleServerTest;

// The id repeats LIBID_SampleLibrary from sample_server.h in registry form, and the next key
// repeats IID_ISample; a change there must be made here as well.
constexpr const char *kLibraryKey = "TypeLib\\{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E03}";
constexpr const char *kInterfaceKey = "Interface\\{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E01}";

class TypeLibraries : public SampleServerTest {
protected:
    static std::u16string server_path() { return wide(COM_SAMPLE_SERVER); }

    static Ptr<ITypeLib> load(const std::u16string &path = server_path()) {
        Ptr<ITypeLib> library;
        // EXPECT and not ASSERT, since a GoogleTest ASSERT cannot stand in a function that returns
        // a value. After a failure the caller gets an empty pointer, so a test that goes on to use
        // it should check it first.
        EXPECT_EQ(LoadTypeLib(path.c_str(), library.put()), S_OK);
        return library;
    }

    static Ptr<ITypeInfo> info_of(ITypeLib *library, REFGUID guid) {
        Ptr<ITypeInfo> info;
        EXPECT_EQ(library->GetTypeInfoOfGuid(guid, info.put()), S_OK);
        return info;
    }

    // A library with what a machine already has around the keys under test.
    static void lay_out_machine() {
        // Neighbours of the keys under test. They let a comparison of dumps catch an
        // unregistration that removes too much, such as the whole TypeLib or Interface key.
        set_class_key("TypeLib\\{00020430-0000-0000-C000-000000000046}\\2.0", "OLE Automation");
        set_class_key("Interface\\{00020400-0000-0000-C000-000000000046}", "IDispatch");
    }

    // Both subtrees as one text, so that comparing two strings covers every key and value beneath
    // them.
    static std::string machine_dump() {
        return registry_dump(HKEY_CLASSES_ROOT, "TypeLib") +
               registry_dump(HKEY_CLASSES_ROOT, "Interface");
    }
};

TEST_F(TypeLibraries, DescribeTheLibraryAndItsTypes) {
    Ptr<ITypeLib> library = load();
    ASSERT_TRUE(library);
    // Types are numbered enumerations first, then interfaces, then classes, which is the order of
    // the table below.
    EXPECT_EQ(library->GetTypeInfoCount(), 3u) << "the enumeration, the interface, the class";
    TLIBATTR *attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, LIBID_SampleLibrary);
    EXPECT_EQ(attributes->wMajorVerNum, 1);
    EXPECT_EQ(attributes->syskind, SYS_WIN32);
    // The attributes belong to the library and go back to it, so nothing may read them after this
    // call.
    library->ReleaseTLibAttr(attributes);
    Bstr name, doc;
    // Index -1 asks for the library itself and not for one of its types.
    ASSERT_EQ(library->GetDocumentation(-1, name.put(), doc.put(), nullptr, nullptr), S_OK);
    EXPECT_EQ(name.text(), u"SampleLibrary");
    EXPECT_EQ(doc.text(), u"Sample type library");

    // The numbers come from the description: three modes, ten functions (a put and a get count
    // separately) and one interface implemented by the class. A dual interface reports itself as
    // TKIND_DISPATCH.
    const struct {
        UINT index;
        TYPEKIND kind;
        const char16_t *name;
        WORD functions, values, implemented;
    } types[] = {
        {0, TKIND_ENUM, u"SampleMode", 0, 3, 0},
        {1, TKIND_DISPATCH, u"ISample", 10, 0, 0},
        {2, TKIND_COCLASS, u"Sample", 0, 0, 1},
    };
    for (const auto &t : types) {
        Ptr<ITypeInfo> info;
        ASSERT_EQ(library->GetTypeInfo(t.index, info.put()), S_OK);
        TYPEATTR *a = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&a), S_OK);
        EXPECT_EQ(a->typekind, t.kind) << t.index;
        EXPECT_EQ(a->cFuncs, t.functions) << t.index;
        EXPECT_EQ(a->cVars, t.values) << t.index;
        EXPECT_EQ(a->cImplTypes, t.implemented) << t.index;
        info->ReleaseTypeAttr(a);
        Bstr typeName;
        // MEMBERID_NIL asks for the type's own name and not a member's.
        ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, typeName.put(), nullptr, nullptr, nullptr),
                  S_OK);
        EXPECT_EQ(typeName.text(), t.name);
    }
    Ptr<ITypeInfo> missing;
    EXPECT_EQ(library->GetTypeInfoOfGuid(CLSID_NULL, missing.put()), TYPE_E_ELEMENTNOTFOUND);
    // Valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(library->GetTypeInfo(3, missing.put()), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeLibraries, FunctionDescriptionsShowSlotsKindsAndParameters) {
    Ptr<ITypeLib> library = load();
    Ptr<ITypeInfo> info = info_of(library.get(), IID_ISample);
    Ptr<ITypeInfo2> info2;
    ASSERT_EQ(info->QueryInterface(IID_ITypeInfo2, info2.out()), S_OK);
    TYPEATTR *a = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&a), S_OK);
    EXPECT_TRUE(a->wTypeFlags & TYPEFLAG_FDUAL);
    // Seven inherited slots, three of IUnknown and four of IDispatch, and then the ten of ISample.
    EXPECT_EQ(a->cbSizeVft, (7 + 10) * sizeof(void *));
    info->ReleaseTypeAttr(a);

    FUNCDESC *split = nullptr;
    ASSERT_EQ(info->GetFuncDesc(1, &split), S_OK);
    EXPECT_EQ(split->memid, kSplitId);
    EXPECT_EQ(split->invkind, INVOKE_FUNC);
    // Describe takes slot 7, the first after the inherited ones, so Split has slot 8; with
    // eight-byte pointers that is offset 64.
    EXPECT_EQ(split->oVft, SHORT(8 * sizeof(void *))) << "the slot after Describe's";
    ASSERT_EQ(split->cParams, 4);
    EXPECT_EQ(split->lprgelemdescParam[0].tdesc.vt, VT_BSTR);
    // The description says VT_BSTR with PARAMFLAG_FOUT; the reader has to turn that into the real
    // signature, a pointer to BSTR.
    EXPECT_EQ(split->lprgelemdescParam[1].tdesc.vt, VT_PTR);
    EXPECT_EQ(split->lprgelemdescParam[1].tdesc.lptdesc->vt, VT_BSTR);
    EXPECT_EQ(split->lprgelemdescParam[3].paramdesc.wParamFlags,
              PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
    // The function returns an HRESULT as it does in the vtable, and the [out, retval] value stays
    // in the list as the fourth parameter.
    EXPECT_EQ(split->elemdescFunc.tdesc.vt, VT_HRESULT);
    info->ReleaseFuncDesc(split);

    UINT index = 0;
    // The id alone is ambiguous because put and get share it, so the invoke kind decides. Counting
    // from 0: Describe, Split, put Name, get Name, put Mode, get Mode, which is 5.
    ASSERT_EQ(info2->GetFuncIndexOfMemId(kModeId, INVOKE_PROPERTYGET, &index), S_OK);
    EXPECT_EQ(index, 5u) << "the get of Mode follows its put";
    FUNCDESC *getMode = nullptr;
    ASSERT_EQ(info->GetFuncDesc(index, &getMode), S_OK);
    // This refers to memory inside getMode, so hreftype must be used before ReleaseFuncDesc frees
    // it.
    const TYPEDESC &enumType = *getMode->lprgelemdescParam[0].tdesc.lptdesc;
    EXPECT_EQ(enumType.vt, VT_USERDEFINED);
    Ptr<ITypeInfo> modes;
    // A reference number has meaning only for the type information that gave it, so info is the
    // one to resolve it.
    ASSERT_EQ(info->GetRefTypeInfo(enumType.hreftype, modes.put()), S_OK);
    info->ReleaseFuncDesc(getMode);
    VARDESC *fast = nullptr;
    ASSERT_EQ(modes->GetVarDesc(2, &fast), S_OK);
    EXPECT_EQ(fast->varkind, VAR_CONST);
    EXPECT_EQ(fast->lpvarValue->vt, VT_I4);
    EXPECT_EQ(fast->lpvarValue->lVal, SampleFast);
    Bstr fastName;
    // Reads fast->memid, so the release of fast has to come after it.
    ASSERT_EQ(modes->GetDocumentation(fast->memid, fastName.put(), nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(fastName.text(), u"SampleFast");
    modes->ReleaseVarDesc(fast);
}

TEST_F(TypeLibraries, NamesAndDocumentationOfMembers) {
    Ptr<ITypeLib> library = load();
    Ptr<ITypeInfo> info = info_of(library.get(), IID_ISample);
    BSTR names[6] = {};
    UINT count = 0;
    // The member's name comes first and the parameters follow in order: Split, Text, Head, Length,
    // Empty. That puts Length at 3 and Empty at 4.
    ASSERT_EQ(info->GetNames(kSplitId, names, 6, &count), S_OK);
    EXPECT_EQ(count, 5u) << "the member and its four parameters";
    EXPECT_EQ(std::u16string(names[0]), u"Split");
    EXPECT_EQ(std::u16string(names[3]), u"Length");
    EXPECT_EQ(std::u16string(names[4]), u"Empty");
    // The strings are the caller's, and only the first count entries were filled.
    for (UINT i = 0; i < count; ++i)
        SysFreeString(names[i]);
    // With room for two, the call succeeds and gives just Split and Text instead of failing.
    ASSERT_EQ(info->GetNames(kSplitId, names, 2, &count), S_OK);
    EXPECT_EQ(count, 2u) << "no more than asked for";
    SysFreeString(names[0]);
    SysFreeString(names[1]);
    EXPECT_EQ(info->GetNames(99, names, 6, &count), TYPE_E_ELEMENTNOTFOUND);
    // Of the two functions with this id the put is described first, and its parameter has a null
    // name, so there is nothing to report after "Name".
    ASSERT_EQ(info->GetNames(kNameId, names, 6, &count), S_OK);
    EXPECT_EQ(count, 1u) << "the put comes first and its value has no name";
    SysFreeString(names[0]);

    Bstr name, doc;
    ASSERT_EQ(info->GetDocumentation(kNameId, name.put(), doc.put(), nullptr, nullptr), S_OK);
    EXPECT_EQ(name.text(), u"Name");
    EXPECT_EQ(doc.text(), u"The sample's name");
    EXPECT_EQ(info->GetDocumentation(99, name.put(), nullptr, nullptr, nullptr),
              TYPE_E_ELEMENTNOTFOUND);

    Ptr<ITypeLib> containing;
    UINT at = 9;
    ASSERT_EQ(info->GetContainingTypeLib(containing.put(), &at), S_OK);
    // The very same object is expected and not a second one loaded from the same file.
    EXPECT_EQ(containing.get(), library.get());
    EXPECT_EQ(at, 1u);
    // A writable array, because IsName compares without regard to case and then writes the
    // library's own spelling over the text.
    OLECHAR buffer[] = u"isample";
    BOOL found = FALSE;
    ASSERT_EQ(library->IsName(buffer, 0, &found), S_OK);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::u16string(buffer), u"ISample") << "the library's spelling";
}

TEST_F(TypeLibraries, CoclassInformationMakesItsObjects) {
    // Creating an object from a class description goes through the registered class id, so the
    // server must be in the registry first; loading the library by path does not need that.
    register_sample_server();
    Ptr<ITypeLib> library = load();
    Ptr<ITypeInfo> coclass = info_of(library.get(), CLSID_Sample);
    HREFTYPE reference = 0;
    ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &reference), S_OK);
    INT flags = 0;
    ASSERT_EQ(coclass->GetImplTypeFlags(0, &flags), S_OK);
    // The class's single interface is its default one and nothing else, hence equality and not a
    // bit test.
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
    Ptr<ITypeInfo> sampleInterface;
    ASSERT_EQ(coclass->GetRefTypeInfo(reference, sampleInterface.put()), S_OK);
    TYPEATTR *a = nullptr;
    ASSERT_EQ(sampleInterface->GetTypeAttr(&a), S_OK);
    EXPECT_EQ(a->guid, IID_ISample);
    sampleInterface->ReleaseTypeAttr(a);
    Ptr<ISample> sample;
    ASSERT_EQ(coclass->CreateInstance(nullptr, IID_ISample, sample.out()), S_OK);
    // An interface description has no class id to create from, so the same request is refused
    // here.
    EXPECT_EQ(sampleInterface->CreateInstance(nullptr, IID_ISample, sample.out()),
              TYPE_E_WRONGTYPEKIND);
}

TEST_F(TypeLibraries, RefusesWhatIsNoDescription) {
    // A number after the path picks the resource. Numbers 2 to 11 are the entries of kDamaged in
    // order and 12 is the record one byte short. TYPE_E_UNSUPFORMAT means that something was found
    // but is no valid description; TYPE_E_CANTLOADLIBRARY means that nothing was found to read.
    const struct {
        std::string path;
        HRESULT expected;
        const char *why;
    } cases[] = {
        {std::string(COM_SAMPLE_SERVER) + "\\2", TYPE_E_UNSUPFORMAT, "a thunk of another arity"},
        {std::string(COM_SAMPLE_SERVER) + "\\3", TYPE_E_UNSUPFORMAT, "a parameter of other size"},
        {std::string(COM_SAMPLE_SERVER) + "\\4", TYPE_E_UNSUPFORMAT, "a result before others"},
        {std::string(COM_SAMPLE_SERVER) + "\\5", TYPE_E_UNSUPFORMAT, "an unknown enumeration"},
        {std::string(COM_SAMPLE_SERVER) + "\\6", TYPE_E_UNSUPFORMAT, "an unsupported type"},
        {std::string(COM_SAMPLE_SERVER) + "\\7", TYPE_E_UNSUPFORMAT, "an invoke kind of none"},
        {std::string(COM_SAMPLE_SERVER) + "\\8", TYPE_E_UNSUPFORMAT, "a class of no interface"},
        {std::string(COM_SAMPLE_SERVER) + "\\9", TYPE_E_UNSUPFORMAT, "a wrong magic number"},
        {std::string(COM_SAMPLE_SERVER) + "\\10", TYPE_E_UNSUPFORMAT, "a name in another module"},
        {std::string(COM_SAMPLE_SERVER) + "\\11", TYPE_E_UNSUPFORMAT, "a library without name"},
        {std::string(COM_SAMPLE_SERVER) + "\\12", TYPE_E_UNSUPFORMAT, "a record of wrong size"},
        {std::string(COM_SAMPLE_SERVER) + "\\13", TYPE_E_CANTLOADLIBRARY, "no such resource"},
        {std::string(COM_SAMPLE_SERVER) + "\\x", TYPE_E_CANTLOADLIBRARY, "no resource number"},
        {COM_RUNTIME, TYPE_E_CANTLOADLIBRARY, "a module without a type library"},
        {"C:\\Missing\\server.dll", TYPE_E_CANTLOADLIBRARY, "no module at all"},
    };
    for (const auto &c : cases) {
        Ptr<ITypeLib> library;
        EXPECT_EQ(LoadTypeLib(wide(c.path).c_str(), library.put()), c.expected) << c.why;
        // A refusal must also leave the output pointer null, so that a caller cannot go on with
        // half a library.
        EXPECT_FALSE(library) << c.why;
    }
    Ptr<ITypeLib> first;
    // The undamaged resource through the same numbered form shows that the refusals above come
    // from the contents and not from the way the path is written.
    EXPECT_EQ(LoadTypeLib(wide(std::string(COM_SAMPLE_SERVER) + "\\1").c_str(), first.put()), S_OK)
        << "resource 1 by number";
}

TEST_F(TypeLibraries, RegistrationThroughOleaut32IsUndoneWithoutTrace) {
    lay_out_machine();
    // Taken after the neighbours are in place and before anything is registered; the dump at the
    // end must equal it exactly.
    std::string before = machine_dump();
    HMODULE oleaut = LoadLibraryA("OLEAUT32.DLL");
    ASSERT_NE(oleaut, nullptr);
    // Equal handles show that the system's name for the library leads to the run time already
    // loaded and not to a second module.
    EXPECT_EQ(oleaut, GetModuleHandleA(COM_RUNTIME)) << "the run time itself";
    // decltype takes the signature from the declared function, so the pointer's type follows the
    // header without a hand-written copy.
    auto registerLibrary = reinterpret_cast<decltype(&RegisterTypeLib)>(
        reinterpret_cast<void *>(GetProcAddress(oleaut, "RegisterTypeLib")));
    auto unregisterLibrary = reinterpret_cast<decltype(&UnRegisterTypeLib)>(
        reinterpret_cast<void *>(GetProcAddress(oleaut, "UnRegisterTypeLib")));
    ASSERT_TRUE(registerLibrary && unregisterLibrary);

    {
        // Released at the end of the block, so the checks that follow do not depend on the library
        // object still being held here.
        Ptr<ITypeLib> library = load();
        ASSERT_EQ(registerLibrary(library.get(), server_path().c_str(), u"C:\\Help"), S_OK);
    }
    // The version key is written major.minor, here from the 1 and 0 in kLibrary.
    std::string version = std::string(kLibraryKey) + "\\1.0";
    EXPECT_EQ(class_key(version), "Sample type library");
    // Below the version stand the locale, 0 for neutral, and then the platform with the path of
    // the module.
    EXPECT_EQ(class_key(version + "\\0\\win32"), COM_SAMPLE_SERVER);
    EXPECT_EQ(class_key(version + "\\FLAGS"), "0");
    EXPECT_EQ(class_key(version + "\\HELPDIR"), "C:\\Help");
    EXPECT_EQ(class_key(kInterfaceKey), "ISample");
    EXPECT_EQ(class_key(std::string(kInterfaceKey) + "\\ProxyStubClsid32"),
              "{00020424-0000-0000-C000-000000000046}");
    // The interface's entry points back to its library by id and version, which together lead to
    // the TypeLib key above.
    EXPECT_EQ(class_key(std::string(kInterfaceKey) + "\\TypeLib"),
              "{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E03}");
    EXPECT_EQ(class_key(std::string(kInterfaceKey) + "\\TypeLib", "Version"), "1.0");

    Ptr<ITypeLib> registered;
    // Locale 1033 was never registered. The lookup has to fall back from it to the entry under 0.
    ASSERT_EQ(LoadRegTypeLib(LIBID_SampleLibrary, 1, 0, 1033, registered.put()), S_OK)
        << "found through the neutral locale";
    // Gives up the library before its registration is removed.
    registered.reset();

    EXPECT_EQ(unregisterLibrary(LIBID_SampleLibrary, 1, 0, 0, SYS_WIN32), S_OK);
    // Covers both sides: every key that registration added is gone, and the neighbours are as they
    // were.
    EXPECT_EQ(machine_dump(), before);
    EXPECT_EQ(LoadRegTypeLib(LIBID_SampleLibrary, 1, 0, 0, registered.put()),
              TYPE_E_LIBNOTREGISTERED);
    // Balances the LoadLibraryA above.
    EXPECT_TRUE(FreeLibrary(oleaut));
}

TEST_F(TypeLibraries, UnregisteringWhatIsNotRegisteredChangesNothing) {
    lay_out_machine();
    {
        Ptr<ITypeLib> library = load();
        ASSERT_EQ(RegisterTypeLib(library.get(), server_path().c_str(), nullptr), S_OK);
    }
    // Unlike the test before, this dump is taken with the library registered, so it shows whether
    // a refused call removed any part of it.
    std::string before = machine_dump();
    // The registered library is version 1.0, locale 0, SYS_WIN32. Each case departs from that in
    // one respect: major version, minor version, locale, platform. Unregistering wants an exact
    // match, without the fallback to the neutral locale that loading has.
    const struct {
        WORD major, minor;
        LCID lcid;
        SYSKIND system;
    } cases[] = {
        {2, 0, 0, SYS_WIN32}, {1, 1, 0, SYS_WIN32}, {1, 0, 0x409, SYS_WIN32}, {1, 0, 0, SYS_WIN64}};
    for (const auto &c : cases)
        EXPECT_EQ(UnRegisterTypeLib(LIBID_SampleLibrary, c.major, c.minor, c.lcid, c.system),
                  TYPE_E_REGISTRYACCESS)
            << c.major << "." << c.minor << " lcid " << c.lcid;
    // The fifth departure: a class id, under which no library is registered.
    EXPECT_EQ(UnRegisterTypeLib(CLSID_Sample, 1, 0, 0, SYS_WIN32), TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(machine_dump(), before);
    // The exact values still work, so the earlier refusals came from the mismatch and left the
    // registration usable.
    EXPECT_EQ(UnRegisterTypeLib(LIBID_SampleLibrary, 1, 0, 0, SYS_WIN32), S_OK);
}

} // namespace
