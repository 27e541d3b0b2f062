// Hosts that break the rules of the list and the object protocol.
#include "hostile/gdi_headroom.h"
#include "hostile/host_lists.h"
#include "hostile/paint_clock.h"

#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace hostile;

// A page with a text size that shows a word at this canvas size.
const Settings kPage = {
    {PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"}, {PVW_KEY_SIZE, L"200"}};

class HostMisuse : public testing::Test {
protected:
    // The picture a fresh object paints for a well-formed list of these settings.
    std::vector<std::uint32_t> Reference(const Settings& settings) {
        PropertyList list;
        AddSettings(list, settings);
        return FreshPicture(library, list.head(), kWidth, kHeight);
    }

    // Paints the list with a fresh object, within the hang bound.
    std::vector<std::uint32_t> Painted(const PropertyNode* list, int expected = 1) {
        return FreshPicture(library, list, kWidth, kHeight, expected);
    }

    static constexpr int kWidth = 120, kHeight = 90;
    PluginLibrary library;
};

TEST_F(HostMisuse, AHundredThousandNodesPaintLikeTheFewThatCount) {
    const Settings wanted = With(kPage, {{PVW_HOST_KEY_TEXT, L"First"}});
    // Unknown keys before the settings, then the same keys again with other values: the
    // first node of a key wins however long the list.
    PropertyList list;
    for (int i = 0; i < 50000; ++i)
        list.Add(L"unknown_" + std::to_wstring(i), L"x");
    AddSettings(list, wanted);
    while (list.size() < 100000)
        list.Add(PVW_HOST_KEY_TEXT, L"Later " + std::to_wstring(list.size()));
    ASSERT_EQ(list.size(), 100000u);
    const std::vector<std::uint32_t> picture = Painted(list.head());
    EXPECT_EQ(picture, Reference(wanted));
    EXPECT_NE(picture, Reference(With(kPage, {{PVW_HOST_KEY_TEXT, L"Later 99999"}})));
}

TEST_F(HostMisuse, ANodeWhoseKeyAndValueAreOneString) {
    wchar_t text[] = L"text";
    PropertyList sameText;
    AddSettings(sameText, kPage);
    sameText.AddRaw(text, text);
    EXPECT_EQ(Painted(sameText.head()), Reference(With(kPage, {{PVW_KEY_TEXT, L"text"}})));

    wchar_t empty[] = L"";
    PropertyList sameEmpty;
    sameEmpty.AddRaw(empty, empty);
    EXPECT_EQ(Painted(sameEmpty.head()), Reference({{L"", L""}}));
}

TEST_F(HostMisuse, DuplicateKeysKeepTheFirstNodeAndTheEarlierSortingKey) {
    struct Case {
        Settings sent;
        Settings meant; // what the rules make of it
        Settings wrong; // what another rule would make of it
    };
    const Case cases[] = {
        {{{PVW_KEY_TEXT, L"One"}, {PVW_KEY_TEXT, L"Two"}, {PVW_KEY_TEXT, L""}},
         {{PVW_KEY_TEXT, L"One"}},
         {{PVW_KEY_TEXT, L"Two"}}},
        {{{PVW_KEY_TEXT, L""}, {PVW_KEY_TEXT, L"Two"}},
         {{PVW_KEY_TEXT, L""}},
         {{PVW_KEY_TEXT, L"Two"}}},
        // "cc_copyguard_text" sorts before "text" and wins whatever the node order.
        {{{PVW_KEY_TEXT, L"Renderer"}, {PVW_HOST_KEY_TEXT, L"Host"}},
         {{PVW_KEY_TEXT, L"Host"}},
         {{PVW_KEY_TEXT, L"Renderer"}}},
        // "angle" sorts before "cc_copyguard_angle" and wins.
        {{{PVW_HOST_KEY_ANGLE, L"90"}, {PVW_KEY_ANGLE, L"30"}, {PVW_KEY_TEXT, L"Turn"}},
         {{PVW_KEY_ANGLE, L"30"}, {PVW_KEY_TEXT, L"Turn"}},
         {{PVW_KEY_ANGLE, L"90"}, {PVW_KEY_TEXT, L"Turn"}}},
        {{{PVW_HOST_KEY_ANGLE, L"270"}, {PVW_HOST_KEY_ANGLE, L"45"}, {PVW_KEY_TEXT, L"Turn"}},
         {{PVW_KEY_ANGLE, L"-90"}, {PVW_KEY_TEXT, L"Turn"}},
         {{PVW_KEY_ANGLE, L"45"}, {PVW_KEY_TEXT, L"Turn"}}},
        {{{PVW_KEY_DOCUMENTSIZE_Y, L"1000"},
          {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
          {PVW_KEY_TEXT, L"Page"}},
         {{PVW_KEY_DOCUMENTSIZE_Y, L"1000"}, {PVW_KEY_TEXT, L"Page"}},
         {{PVW_KEY_DOCUMENTSIZE_Y, L"2970"}, {PVW_KEY_TEXT, L"Page"}}},
    };
    for (const Case& c : cases) {
        // The paper size comes after the case's nodes, so the case's own duplicates decide.
        PropertyList list;
        AddSettings(list, With(c.sent, kPage));
        const std::vector<std::uint32_t> picture = Painted(list.head());
        const std::string shown =
            pvwhost::ToUtf8(c.sent.front().first + L" = " + c.sent.front().second);
        EXPECT_EQ(picture, Reference(With(c.meant, kPage))) << shown;
        EXPECT_NE(picture, Reference(With(c.wrong, kPage))) << shown;
    }
}

// A page of memory followed by an inaccessible one: a string without its terminator runs
// into the second.
class GuardedPage {
public:
    GuardedPage() {
        base_ = static_cast<char*>(
            VirtualAlloc(nullptr, 2 * kPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        if (base_ != nullptr)
            VirtualProtect(base_ + kPageSize, kPageSize, PAGE_NOACCESS, &old);
    }
    ~GuardedPage() {
        if (base_ != nullptr)
            VirtualFree(base_, 0, MEM_RELEASE);
    }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;

    // Fills the accessible page with a letter and no terminating NUL.
    const wchar_t* Unterminated() {
        auto* text = reinterpret_cast<wchar_t*>(base_);
        for (std::size_t i = 0; i < kPageSize / sizeof(wchar_t); ++i)
            text[i] = L'a';
        return text;
    }

private:
    static constexpr std::size_t kPageSize = 4096;
    char* base_ = nullptr;
};

TEST_F(HostMisuse, UnreadableStringsAreContainedAndTheObjectStillPaints) {
    GuardedPage page;
    const wchar_t* wild = reinterpret_cast<const wchar_t*>(static_cast<std::uintptr_t>(0x10));
    const wchar_t* unterminated = page.Unterminated();
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
        int result; // a key that changes nothing is read only as far as tells it apart
    };
    const Case cases[] = {{wild, L"x", 0},         {PVW_KEY_TEXT, wild, 0},
                          {unterminated, L"x", 1}, {PVW_KEY_TEXT, unterminated, 0},
                          {L"unknown", wild, 1},   {L"unknown", unterminated, 1}};
    const Settings good = With(kPage, {{PVW_KEY_TEXT, L"After"}});
    PropertyList goodList;
    AddSettings(goodList, good);
    const std::vector<std::uint32_t> expected = Reference(good);
    PreviewObject object(library);
    DibCanvas canvas(kWidth, kHeight);
    for (const Case& c : cases) {
        PropertyList list;
        AddSettings(list, kPage);
        list.AddRaw(c.key, c.value);
        EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), c.result);
        EXPECT_EQ(library.paint(object.get(), goodList.head(), canvas.dc()), 1);
        EXPECT_EQ(canvas.Snapshot(), expected);
    }
}

TEST_F(HostMisuse, DeviceContextsThatAreNoPaintTarget) {
    const Settings good = With(kPage, {{PVW_KEY_TEXT, L"After"}});
    PropertyList list;
    AddSettings(list, good);
    const std::vector<std::uint32_t> expected = Reference(good);

    const HDC deleted = CreateCompatibleDC(nullptr);
    DeleteDC(deleted);
    const HDC madeUp = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x12345678));
    const HDC screen = GetDC(nullptr);
    const HDC metafile = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    const std::pair<const char*, HDC> targets[] = {{"deleted DC", deleted},
                                                   {"made-up handle", madeUp},
                                                   {"screen DC", screen},
                                                   {"metafile DC", metafile}};
    for (const auto& [name, bound] : targets) {
        // A lambda cannot capture a structured binding before C++20.
        const HDC target = bound;
        // As the first target of an object, and after the object has painted elsewhere.
        for (bool paintedBefore : {false, true}) {
            PreviewObject object(library);
            DibCanvas canvas(kWidth, kHeight);
            if (paintedBefore) {
                ASSERT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
            }
            int result = -1;
            const double seconds =
                BusySecondsOf([&] { result = library.paint(object.get(), list.head(), target); });
            EXPECT_EQ(result, 1) << name;
            EXPECT_LT(seconds, kHangBoundSeconds) << name;
            canvas.Fill(RGB(9, 8, 7));
            EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1) << name;
            EXPECT_EQ(canvas.Snapshot(), expected) << name << (paintedBefore ? " (second)" : "");
        }
    }
    DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
    ReleaseDC(nullptr, screen);
}

TEST_F(HostMisuse, ObjectsReleasedWithoutEverPaintingMakeNoGdiObject) {
    const int before = GdiHeadroom();
    std::vector<PVW_OBJECT> objects;
    for (int i = 0; i < 1000; ++i) {
        objects.push_back(library.create());
        ASSERT_NE(objects.back(), nullptr);
    }
    EXPECT_EQ(GdiHeadroom(), before);
    // Released in an order unlike the creation order.
    for (std::size_t stride : {2u, 1u}) {
        for (std::size_t i = stride - 1; i < objects.size(); i += stride) {
            if (objects[i] != nullptr)
                library.release(objects[i]);
            objects[i] = nullptr;
        }
    }
    EXPECT_EQ(GdiHeadroom(), before);
}

} // namespace
