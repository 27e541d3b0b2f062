/*
 * Exercises the renderer's settings store and the lifetime of the GDI objects behind a paint. The
 * first paint creates a memory DC that is kept until the renderer is destroyed, while each paint
 * selects a new bitmap of the target's size and deletes the one before it. The tests keep raw
 * handles and ask GetObjectType about them later: 0 means the object is gone.
 */
#include "pvw_settings.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using pvw::PropertyMap;
using pvwhost::DibCanvas;

// The handle still belongs to the renderer, so callers may inspect it but must not delete it.
HBITMAP SelectedBitmap(HDC dc) {
    return static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP description{};
    GetObjectW(bitmap, sizeof description, &description);
    return SIZE{description.bmWidth, description.bmHeight};
}

// The second call drops the size set by the first instead of merging. Lookup is exact in case and
// spacing, and an unknown key reads as an empty string, just like a key set to nothing.
TEST(Settings, SetPropertiesReplacesAndGetPropertyMatchesWholeKeys) {
    TestRenderer renderer;
    renderer.SetProperties({{PVW_KEY_TEXT, L"one"}, {PVW_KEY_SIZE, L"12"}});
    renderer.SetProperties({{PVW_KEY_TEXT, L"two"}});
    EXPECT_EQ(renderer.GetProperty(PVW_KEY_TEXT), L"two");
    EXPECT_EQ(renderer.GetProperty(PVW_KEY_SIZE), L"");
    EXPECT_EQ(renderer.GetProperty(L"Text"), L"");
    EXPECT_EQ(renderer.GetProperty(L"text "), L"");
    EXPECT_EQ(renderer.GetProperty(L""), L"");
}

// The new map is complete before SetProperties replaces the old one, so the value read from the
// renderer survives the exchange. Initialize must also succeed when called again.
TEST(Settings, GivingTheRendererItsOwnCopyChangesNothing) {
    struct Probe : TestRenderer {
        void Again() {
            const PropertyMap copy = {{L"a", GetProperty(L"a")}};
            SetProperties(copy);
        }
    } renderer;
    renderer.SetProperties({{L"a", L"1"}});
    renderer.Again();
    EXPECT_EQ(renderer.GetProperty(L"a"), L"1");
    EXPECT_TRUE(renderer.Initialize());
    EXPECT_TRUE(renderer.Initialize());
}

// A null target must be turned away before the memory DC is made, not after.
TEST(Paint, ANullTargetCreatesNothing) {
    TestRenderer renderer;
    renderer.Paint(nullptr);
    EXPECT_EQ(renderer.MemoryDc(), nullptr);
}

TEST(Paint, OnlyTheLatestBitmapLivesSelectedAndFollowsTheTargetsSize) {
    TestRenderer renderer;
    DibCanvas a(40, 30), b(60, 50);
    renderer.Paint(a.dc());
    const HDC memory = renderer.MemoryDc();
    ASSERT_NE(memory, nullptr);
    const HBITMAP first = SelectedBitmap(memory);
    EXPECT_EQ(BitmapSize(first).cx, 40);

    renderer.Paint(b.dc());
    EXPECT_EQ(renderer.MemoryDc(), memory); // one memory DC for life
    const HBITMAP second = SelectedBitmap(memory);
    // The old bitmap lives until the second paint ends, so the new one can't have been given the
    // same handle value.
    EXPECT_NE(second, first);
    EXPECT_EQ(GetObjectType(first), 0u); // deleted at the end of the second paint
    EXPECT_EQ(BitmapSize(second).cx, 60);
    EXPECT_EQ(BitmapSize(second).cy, 50);
}

TEST(Paint, DestroyingDeletesTheContextAndTheBitmap) {
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    {
        TestRenderer renderer;
        renderer.PaintOnce();
        memory = renderer.MemoryDc();
        bitmap = SelectedBitmap(memory);
        // Confirms that the handle names a live bitmap first; otherwise the 0 expected after
        // destruction would prove nothing.
        ASSERT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    }
    EXPECT_EQ(GetObjectType(memory), 0u);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
}

// By the time DrawPreview throws, the new bitmap is already selected and the previous one is
// deselected but not yet deleted. Unwinding must delete that previous one, or each failed paint
// would leak a bitmap. The new one stays selected, and the next successful paint removes it in the
// usual way, which the last check confirms.
TEST(Paint, AThrowingStepStillReleasesTheDeselectedBitmap) {
    struct Throwing : TestRenderer {
        bool fail = false;
        void DrawPreview(HDC dc) override {
            if (fail)
                throw std::runtime_error("step");
            TestRenderer::DrawPreview(dc);
        }
    } renderer;
    DibCanvas canvas(40, 30);
    renderer.Paint(canvas.dc());
    const HBITMAP first = SelectedBitmap(renderer.MemoryDc());
    renderer.fail = true;
    EXPECT_THROW(renderer.Paint(canvas.dc()), std::runtime_error);
    EXPECT_EQ(GetObjectType(first), 0u);
    const HBITMAP kept = SelectedBitmap(renderer.MemoryDc());
    renderer.fail = false;
    renderer.Paint(canvas.dc());
    EXPECT_EQ(GetObjectType(kept), 0u);
}

// A fresh memory DC holds a 1 x 1 stock bitmap, so its reported size is 1 and painting to it must
// simply not fail. A null DC has no bitmap to measure, and the caller's size is left as it was,
// here 7.
TEST(Paint, ATargetWithoutBitmapReceivesNothing) {
    TestRenderer renderer;
    renderer.SetProperties({{PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"}});
    const HDC bare = CreateCompatibleDC(nullptr);
    SIZE size{-1, -1};
    renderer.GetBitmapSize(bare, size);
    renderer.Paint(bare); // the stock 1x1 bitmap: nothing to see, nothing breaks
    DeleteDC(bare);
    SIZE none{7, 7};
    renderer.GetBitmapSize(nullptr, none);
    EXPECT_EQ(none.cx, 7);
    EXPECT_EQ(size.cx, 1);
}

} // namespace
