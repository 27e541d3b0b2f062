// A derived renderer may open its own path bracket around the tiled layouts and stroke the
// outlines of the copies. Tens of thousands of copies, which are otherwise drawn in one go,
// must then go into that path like the copies of a sparse tiling.
#include "glyphs/copy_lattice.h"
#include "glyphs/glyph_run.h"
#include "layout/placement_geometry.h"

#include "pvw_settings.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace pvw;

class SelfBracketingRenderer : public TestRenderer {
public:
    // Draws the copies one by one in the order of the rows, as the reference.
    bool copyByCopy = false;

    void DrawRepeat(HDC dc, const std::wstring& text, int angle, const RECT& page,
                    const SIZE& document) override {
        BeginPath(dc);
        PreviewRenderer::DrawRepeat(dc, text, angle, page, document);
        EndPath(dc);
        StrokePath(dc);
    }

    void DrawRepeatRotated(HDC dc, const std::wstring& text, int angle, const RECT& page,
                           const SIZE& document) override {
        BeginPath(dc);
        PreviewRenderer::DrawRepeatRotated(dc, text, angle, page, document);
        EndPath(dc);
        StrokePath(dc);
    }

    void DrawRepeatRow(HDC dc, const std::wstring& text, const SIZE& extent, const RECT& page,
                       const SIZE& document, const POINT& start, const POINT& lineFeed,
                       const POINT& advance) override {
        ++rows;
        if (!copyByCopy) {
            PreviewRenderer::DrawRepeatRow(dc, text, extent, page, document, start, lineFeed,
                                           advance);
            return;
        }
        const LatticeWalk walk{page, static_cast<int>(extent.cx), start, lineFeed, advance};
        WalkRepeatLattice(walk, [&](int x, int y) {
            DrawGlyphRun(dc, x, y, text);
            ++copies;
        });
    }

    int rows = 0;
    long long copies = 0;
};

// The stroke's colour: the default pen of the memory DC.
constexpr std::uint32_t kOutline = 0x000000;

struct Tiling {
    const char* name;
    const wchar_t* repeat;
    const wchar_t* angle;
};

TEST(OwnPathBracket, DenseTilingsGoIntoTheDerivedRenderersPath) {
    const Tiling tilings[] = {
        {"rows at 0 degrees", L"repeat", L"0"},
        {"rows at -35 degrees", L"repeat", L"-35"},
        {"rotated rows at 30 degrees", L"repeatandrotatecarriagereturn", L"30"},
    };
    for (const Tiling& tiling : tilings) {
        SCOPED_TRACE(tiling.name);
        const PropertyMap settings{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
                                   {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                                   {PVW_KEY_TEXT, L"W"},
                                   {PVW_KEY_SIZE, L"2"},
                                   {PVW_KEY_LINESPACE, L"0"},
                                   {PVW_KEY_REPEAT, tiling.repeat},
                                   {PVW_KEY_ANGLE, tiling.angle}};
        SelfBracketingRenderer tiled;
        const auto painted = Painted(tiled, settings);
        SelfBracketingRenderer reference;
        reference.copyByCopy = true;
        const auto expected = Painted(reference, settings);
        ASSERT_GT(tiled.rows, 0);
        // Enough copies for them to be drawn in one go outside a path.
        EXPECT_GT(reference.copies, 10000);
        int differing = 0, stroked = 0;
        for (std::size_t i = 0; i < painted.size(); ++i) {
            differing += painted[i] != expected[i] ? 1 : 0;
            stroked += expected[i] == kOutline ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        // The outlines are there: the stroke is not an empty path.
        EXPECT_GT(stroked, 5000) << stroked;
    }
}

} // namespace
