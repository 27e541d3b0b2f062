// The plug-in as a host sees it: exports, the settings list, containment of failures.
#include "host/picture_reference.h"
#include "pvw_host.h"
#include "pvw_settings.h"
#include "support/fault_sites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using pvwhost::DibCanvas;
using pvwhost::PluginLibrary;
using pvwhost::PreviewObject;
using pvwhost::PropertyList;

class DllBoundary : public testing::Test {
protected:
    // Locals of a test body are destroyed before the fixture's members, so a PreviewObject made
    // there is gone before the library it came from.
    PluginLibrary library;
};

TEST_F(DllBoundary, ResolvesTheThreeExportsByNameAndByOrdinal) {
    ASSERT_TRUE(library.ok());
    PluginLibrary byOrdinal(PluginLibrary::DefaultPath(), PluginLibrary::Resolve::ByOrdinal);
    ASSERT_TRUE(byOrdinal.ok());
    EXPECT_EQ(reinterpret_cast<void*>(library.create), reinterpret_cast<void*>(byOrdinal.create));
    EXPECT_EQ(reinterpret_cast<void*>(library.paint), reinterpret_cast<void*>(byOrdinal.paint));
    EXPECT_EQ(reinterpret_cast<void*>(library.release), reinterpret_cast<void*>(byOrdinal.release));
    // Two failed lookups would compare equal as well, so the check for null that follows is needed
    // too.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(library.module(), "DllMain")),
              reinterpret_cast<void*>(GetProcAddress(library.module(), MAKEINTRESOURCEA(4))));
    EXPECT_NE(GetProcAddress(library.module(), "DllMain"), nullptr);
}

TEST_F(DllBoundary, CarriesItsVersionInformation) {
    const std::wstring path = PluginLibrary::DefaultPath();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    std::wstring description;
    for (const wchar_t* field : {L"ProductName", L"FileDescription", L"FileVersion"}) {
        wchar_t* value = nullptr;
        UINT length = 0;
        // The path names one string table, so strings filed under another language or code page
        // are not found.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + field;
        ASSERT_TRUE(
            VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length));
        // The length of a string value counts its terminating null, so an empty string gives 1.
        EXPECT_GT(length, 1u) << field;
        if (std::wstring(field) == L"FileDescription")
            description = value;
    }
    // Both machines' files are called pvw.dll: the description tells them apart.
#if defined(__aarch64__)
    EXPECT_NE(description.find(L"(arm64)"), std::wstring::npos);
#elif defined(_WIN64)
    EXPECT_NE(description.find(L"(x64)"), std::wstring::npos);
#else
    EXPECT_NE(description.find(L"(x86)"), std::wstring::npos);
#endif
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    // The header a host compiles against names the same version.
    EXPECT_EQ(pvwhost::ToUtf8(pvwhost::FileVersionText(path)), PVW_VERSION_STRING);
    // MAKELONG takes the low word first, so the major number lands in the high word: 2.3 would be
    // 0x00020003. In the second half the patch number is the high word and the low word stays 0.
    EXPECT_EQ(fixed->dwFileVersionMS,
              static_cast<DWORD>(MAKELONG(PVW_VERSION_MINOR, PVW_VERSION_MAJOR)));
    EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, PVW_VERSION_PATCH)));
}

TEST_F(DllBoundary, NullArgumentsReturnZeroAndTouchNothing) {
    PreviewObject object(library);
    ASSERT_TRUE(object);
    DibCanvas canvas(40, 30);
    canvas.Fill(RGB(9, 8, 7));
    PropertyList list{{PVW_KEY_DOCUMENTSIZE_X, L"2100"}};
    EXPECT_EQ(library.paint(nullptr, list.head(), canvas.dc()), 0);
    EXPECT_EQ(library.paint(object.get(), nullptr, canvas.dc()), 0);
    EXPECT_EQ(library.paint(object.get(), list.head(), nullptr), 0);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(9, 8, 7));
    library.release(nullptr);
}

TEST_F(DllBoundary, AListWithoutUsableNodesPaintsNothing) {
    PreviewObject object(library);
    DibCanvas canvas(40, 30);
    canvas.Fill(RGB(9, 8, 7));
    PropertyList list;
    // One node without a key, one without a value and one without either. The result is 0, unlike
    // the empty or unknown keys of the next test, which count as a usable list and give 1.
    list.AddRaw(nullptr, L"value").AddRaw(PVW_KEY_TEXT, nullptr).AddRaw(nullptr, nullptr);
    EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 0);
    EXPECT_EQ(canvas.Pixel(20, 15), RGB(9, 8, 7));
}

TEST_F(DllBoundary, AnEmptyKeyOrUnknownKeysStillPaint) {
    PreviewObject object(library);
    DibCanvas canvas(40, 30);
    for (const wchar_t* key : {L"", L"no_such_key", PVW_KEY_PRINTSIZE_X}) {
        // Filled anew for each key, so the background found afterwards comes from this paint and
        // not from the one before.
        canvas.Fill(RGB(9, 8, 7));
        PropertyList list{{key, L"x"}};
        EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
        EXPECT_EQ(canvas.Pixel(20, 15), kBackground) << key;
    }
}

TEST_F(DllBoundary, TheFirstNodeOfAKeyWins) {
    PreviewObject object(library);
    DibCanvas first(200, 150), reference(200, 150);
    PropertyList twice{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
                       {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                       {PVW_KEY_DOCUMENTSIZE_Y, L"1000"}};
    PropertyList once{{PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"}};
    ASSERT_EQ(library.paint(object.get(), twice.head(), first.dc()), 1);
    ASSERT_EQ(library.paint(object.get(), once.head(), reference.dc()), 1);
    EXPECT_EQ(first.Snapshot(), reference.Snapshot());
    // Equal pictures alone could both lack a page, so this pins the page's corner. 2100 tenths of
    // a millimetre are 827 hundredths of an inch, and 2970 are 1169. With a height of 1000 the
    // page would be wider than tall and its corner elsewhere.
    EXPECT_EQ(first.Pixel(57, 10), kFrame); // the 827 x 1169 page
}

TEST_F(DllBoundary, SettingsOfAnEarlierPaintAreNotMergedIn) {
    PreviewObject object(library);
    DibCanvas canvas(200, 150);
    PropertyList a4{{PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"}};
    PropertyList widthOnly{{PVW_KEY_DOCUMENTSIZE_X, L"2100"}};
    ASSERT_EQ(library.paint(object.get(), a4.head(), canvas.dc()), 1);
    ASSERT_EQ(library.paint(object.get(), widthOnly.head(), canvas.dc()), 1);
    // The A4 page of the first paint covers this pixel with paper. Had its height been kept for
    // the second list, paper would show here again.
    EXPECT_EQ(canvas.Pixel(100, 75), kBackground); // no page without a height
}

// A host-side object with the plug-in's object layout whose Paint faults.
enum class Fault { None, NullDereference, DivideByZero };

// The order of the virtual functions fixes their vtable slots, and the plug-in calls through those
// slots by position. Adding, removing or reordering one, or changing a signature, would make
// library.paint call the wrong function. Objects of this class live on the test's stack and must
// not be handed to library.release.
class FaultingImage {
public:
    explicit FaultingImage(Fault fault) : fault_(fault) {}
    virtual ~FaultingImage() = default;
    virtual void Paint(HDC) {
        if (fault_ == Fault::NullDereference)
            fault_sites::NullWriteInLeaf();
        if (fault_ == Fault::DivideByZero)
            fault_sites::ArithmeticStop();
    }
    virtual void SetProperties(const void*) {}
    virtual bool Initialize() { return true; }

private:
    Fault fault_;
};

TEST_F(DllBoundary, FaultsInAnObjectsPaintAreContainedAndTheNextPaintIsRight) {
    DibCanvas expected(200, 150);
    PropertyList a4{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
                    {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                    {PVW_KEY_TEXT, L"Secret"},
                    {PVW_KEY_SIZE, L"60"}};
    {
        // The expected picture is painted before any fault occurs, and its object is released
        // before the faults begin.
        PreviewObject fresh(library);
        ASSERT_EQ(library.paint(fresh.get(), a4.head(), expected.dc()), 1);
    }
    // Created before the faults and used after both kinds, so it also shows that an object already
    // in existence survives them.
    PreviewObject good(library);
    for (Fault fault : {Fault::NullDereference, Fault::DivideByZero}) {
        FaultingImage bad(fault);
        DibCanvas canvas(200, 150);
        // Repeated so that anything one contained fault leaves behind can disturb the calls after
        // it. Each call must return 0 and hand control back to the test.
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(library.paint(reinterpret_cast<PVW_OBJECT>(&bad), a4.head(), canvas.dc()), 0);
        ASSERT_EQ(library.paint(good.get(), a4.head(), canvas.dc()), 1);
        EXPECT_EQ(canvas.Snapshot(), expected.Snapshot());
    }
}

TEST_F(DllBoundary, AWildNextPointerIsContained) {
    PreviewObject object(library);
    DibCanvas canvas(40, 30);
    PropertyList list{{PVW_KEY_DOCUMENTSIZE_X, L"2100"}};
    // Not null, so a walk that only looks for a null end goes on to read it. Windows keeps the
    // lowest addresses unmapped, so that read faults every time.
    list.mutable_head()->next = reinterpret_cast<PropertyNode*>(static_cast<std::uintptr_t>(0x10));
    EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 0);
    // With the end of the list repaired, the same object and list must paint, so the contained
    // fault may not have spoiled either.
    list.mutable_head()->next = nullptr;
    EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
}

TEST_F(DllBoundary, AListThatRunsBackIntoItselfEnds) {
    PreviewObject object(library);
    DibCanvas canvas(40, 30);
    PropertyList list{
        {PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"}, {PVW_KEY_TEXT, L"a"}};
    // Links the third node back to the first, so no null end is ever reached. The nodes themselves
    // are usable, so the paint has to stop by itself and still succeed with 1.
    const_cast<PropertyNode*>(list.head()->next->next)->next = list.mutable_head();
    EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
}

TEST_F(DllBoundary, CreateAndReleaseWithoutPainting) {
    for (int i = 0; i < 100; ++i) {
        // A raw handle without a PreviewObject around it, so the test itself must release it,
        // exactly once. The object is released without ever having been given settings or a
        // target.
        PVW_OBJECT object = library.create();
        ASSERT_NE(object, nullptr);
        library.release(object);
    }
}

} // namespace
