/*
 * Changes the state of a memory DC through scope objects and reads it back with plain GDI calls,
 * so the scopes are not asked to vouch for themselves. The scopes live in inner blocks, and the
 * checks after a block show what their destructors left behind. GoogleTest builds a new fixture
 * for each test, so no DC state passes from one test to the next. Four of the tests also build a
 * scope on a null DC, which must report that it took no hold.
 */
#include "handles/dc_state_scopes.h"
#include "handles/gdi_handles.h"

#include <gtest/gtest.h>

namespace {

// A memory DC with a small bitmap of the screen's kind selected.
class DcStateScopes : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dc && bitmap && selection.selected()); }

    // GetClipRgn copies into a region that must already exist, hence the empty one made first. It
    // returns 1 when the DC has a clip, 0 when it has none and -1 on an error.
    int ClipKind() {
        const pvw::unique_hrgn clip(CreateRectRgn(0, 0, 0, 0));
        return GetClipRgn(dc.get(), clip.get());
    }

    // Keep this order: bitmap is created from dc, and members are destroyed in reverse, so the
    // selection ends before the bitmap and the DC go.
    pvw::unique_hdc dc = pvw::compatible_dc(nullptr);
    pvw::unique_hbitmap bitmap{CreateCompatibleBitmap(dc.get(), 40, 30)};
    pvw::select_scope selection{dc.get(), bitmap.get()};
};

TEST_F(DcStateScopes, AClipIsSelectedOrNarrowedForTheScopeOnly) {
    const pvw::unique_hrgn region(CreateRectRgn(5, 5, 20, 20));
    {
        const pvw::clip_scope clip(dc.get(), region.get());
        EXPECT_TRUE(clip.selected());
        EXPECT_EQ(ClipKind(), 1);
        // The point lies inside the 40 x 30 bitmap but outside the region, so only the clip can
        // hide it.
        EXPECT_FALSE(PtVisible(dc.get(), 30, 25));
        EXPECT_TRUE(PtVisible(dc.get(), 10, 10));
    }
    EXPECT_EQ(ClipKind(), 0);
    {
        pvw::clip_scope clip(dc.get());
        EXPECT_FALSE(clip.selected());
        EXPECT_TRUE(clip.exclude(RECT{0, 0, 10, 10}));
        EXPECT_FALSE(PtVisible(dc.get(), 5, 5));
        EXPECT_TRUE(PtVisible(dc.get(), 15, 15));
    }
    EXPECT_EQ(ClipKind(), 0);
    EXPECT_TRUE(PtVisible(dc.get(), 5, 5));
    // No region is no clip, and nothing to undo but the clip the DC never had.
    const pvw::clip_scope none(dc.get(), nullptr);
    EXPECT_FALSE(none.selected());
    EXPECT_EQ(ClipKind(), 0);
}

TEST_F(DcStateScopes, APathBracketClosesOnceAndKeepsItsPath) {
    {
        pvw::path_bracket path(dc.get());
        ASSERT_TRUE(path.opened());
        MoveToEx(dc.get(), 1, 1, nullptr);
        LineTo(dc.get(), 20, 20);
        EXPECT_TRUE(path.close());
        EXPECT_FALSE(path.close());
    }
    // With a size of 0, GetPath copies nothing and returns the number of points: one MoveToEx and
    // one LineTo make 2. Without a closed path it would return -1.
    EXPECT_EQ(GetPath(dc.get(), nullptr, nullptr, 0), 2);
    {
        const pvw::path_bracket path(dc.get());
        ASSERT_TRUE(path.opened());
        MoveToEx(dc.get(), 2, 2, nullptr);
        LineTo(dc.get(), 9, 9);
        LineTo(dc.get(), 2, 9);
    }
    // Closed by the scope's end: the path is there to fill, and no bracket is open.
    EXPECT_EQ(GetPath(dc.get(), nullptr, nullptr, 0), 3);
    // CloseFigure works only inside an open bracket, so its failure shows that the destructor
    // ended this one.
    EXPECT_FALSE(CloseFigure(dc.get()));
    const pvw::path_bracket refused(nullptr);
    EXPECT_FALSE(refused.opened());
}

TEST_F(DcStateScopes, SettingsArePutBackWhenTheScopeEnds) {
    SetPolyFillMode(dc.get(), ALTERNATE);
    // Not the default mode, so a scope that merely reset the DC to its defaults would fail below.
    SetROP2(dc.get(), R2_XORPEN);
    SetDCBrushColor(dc.get(), RGB(1, 2, 3));
    {
        const pvw::fill_mode_scope fill(dc.get(), WINDING);
        const pvw::rop2_scope rop(dc.get(), R2_COPYPEN);
        const pvw::dc_brush_colour_scope brush(dc.get(), RGB(9, 8, 7));
        EXPECT_TRUE(fill.set() && rop.set() && brush.set());
        EXPECT_EQ(GetPolyFillMode(dc.get()), WINDING);
        EXPECT_EQ(GetROP2(dc.get()), R2_COPYPEN);
        EXPECT_EQ(GetDCBrushColor(dc.get()), RGB(9, 8, 7));
    }
    EXPECT_EQ(GetPolyFillMode(dc.get()), ALTERNATE);
    EXPECT_EQ(GetROP2(dc.get()), R2_XORPEN);
    EXPECT_EQ(GetDCBrushColor(dc.get()), RGB(1, 2, 3));
    // A setter that refuses has nothing to put back.
    const pvw::rop2_scope refused(nullptr, R2_COPYPEN);
    EXPECT_FALSE(refused.set());
}

TEST_F(DcStateScopes, TheBrushOriginComesBackWhenTheScopeEnds) {
    SetBrushOrgEx(dc.get(), 3, 5, nullptr);
    POINT origin{};
    {
        const pvw::brush_origin_scope moved(dc.get(), 1, 2);
        EXPECT_TRUE(moved.set());
        GetBrushOrgEx(dc.get(), &origin);
        EXPECT_EQ(origin.x, 1);
        EXPECT_EQ(origin.y, 2);
    }
    GetBrushOrgEx(dc.get(), &origin);
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 5);
    const pvw::brush_origin_scope refused(nullptr, 1, 2);
    EXPECT_FALSE(refused.set());
}

TEST_F(DcStateScopes, TheSavedStateComesBackWhenTheScopeEnds) {
    SetTextColor(dc.get(), RGB(10, 20, 30));
    {
        const pvw::saved_dc_scope saved(dc.get());
        EXPECT_TRUE(saved.saved());
        SetTextColor(dc.get(), RGB(200, 100, 50));
        SetBkMode(dc.get(), TRANSPARENT);
    }
    EXPECT_EQ(GetTextColor(dc.get()), RGB(10, 20, 30));
    // The test never set a mode before the scope, so this is a new DC's default coming back.
    EXPECT_EQ(GetBkMode(dc.get()), OPAQUE);
    const pvw::saved_dc_scope refused(nullptr);
    EXPECT_FALSE(refused.saved());
}

} // namespace
