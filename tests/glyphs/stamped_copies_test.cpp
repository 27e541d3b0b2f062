// Copies stamped from one drawn copy must be the pixels of the system drawing every copy by
// itself, in every bitmap format, where copies hang off the device's first row or column
// (stamps of their own), where the system must draw some copies itself (in turn, or after
// the others where their order can't matter), and in the bit-packed formats.
#include "glyphs/copy_lattice.h"
#include "glyphs/glyph_run.h"
#include "glyphs/ink_overhang.h"
#include "glyphs/stamped_copies.h"

#include "pvw_host.h"
#include "support/test_fonts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace pvw;
using pvwhost::BitmapFormat;
using pvwhost::FormatCanvas;

struct Format {
    const char* name;
    BitmapFormat bitmap;
    // A DIB section whose bottom row is first in memory, as the renderer's buffers are.
    bool bottomUp = false;
};

BitmapFormat Dib(int bits, std::vector<RGBQUAD> colours = {}) {
    BitmapFormat format;
    format.bitsPerPixel = bits;
    format.colours = std::move(colours);
    return format;
}

std::vector<RGBQUAD> SixteenColours() {
    std::vector<RGBQUAD> colours;
    for (int i = 0; i < 16; ++i) {
        const BYTE high = (i & 8) != 0 ? 255 : 128;
        colours.push_back(RGBQUAD{BYTE((i & 1) != 0 ? high : 0), BYTE((i & 2) != 0 ? high : 0),
                                  BYTE((i & 4) != 0 ? high : 0), 0});
    }
    colours[7] = RGBQUAD{192, 192, 192, 0};
    return colours;
}

// A colour cube of 6 levels a channel and 40 greys.
std::vector<RGBQUAD> CubeColours() {
    std::vector<RGBQUAD> colours;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colours.push_back(RGBQUAD{BYTE(51 * b), BYTE(51 * g), BYTE(51 * r), 0});
    for (int i = 0; i < 40; ++i)
        colours.push_back(RGBQUAD{BYTE(6 * i + 3), BYTE(6 * i + 3), BYTE(6 * i + 3), 0});
    return colours;
}

// DIB sections top-down, as a host's often are, and bottom-up; the system reports the height
// of both as positive, and the stamps once wrote a top-down one upside down.
const std::vector<Format>& Formats() {
    static const std::vector<Format> formats = [] {
        std::vector<Format> all = {
            {"1 bit", Dib(1, {RGBQUAD{255, 255, 255, 0}, RGBQUAD{0, 0, 0, 0}})},
            {"4 bits", Dib(4, SixteenColours())},
            {"8 bits", Dib(8, CubeColours())},
            {"24 bits", Dib(24)},
            {"32 bits", Dib(32)},
            {"1 bit, bottom up", Dib(1, {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}}), true},
            {"8 bits, bottom up", Dib(8, CubeColours()), true},
            {"32 bits, bottom up", Dib(32), true}};
        BitmapFormat screen;
        screen.kind = BitmapFormat::Kind::ScreenCompatible;
        all.push_back({"compatible with the screen", screen});
        return all;
    }();
    return formats;
}

// A tiling: the text, its font, and the lattice of copies from `start`.
struct Tiling {
    const char* name;
    const wchar_t* text;
    LONG height;
    int tenths;
    BYTE quality;
    POINT start;
    int across, down; // the step to the next column, along it and down; then the line feed
    int lineFeed;
};

// Copies on every side of the device's first row and column, overlapping at an angle.
const Tiling kTilings[] = {
    {"upright rows", L"SECRET 42", -11, 0, DEFAULT_QUALITY, {-31, -57}, 0, 3, 13},
    {"rows at 30 degrees, smoothed",
     L"Confidential",
     -12,
     300,
     ANTIALIASED_QUALITY,
     {-45, -80},
     0,
     7,
     9},
    {"rows at 90 degrees", L"WAVE", -10, 900, DEFAULT_QUALITY, {-9, -60}, 11, 5, 17},
    {"rows at -145 degrees, smoothed",
     L"ffl Wg",
     -14,
     -1450,
     ANTIALIASED_QUALITY,
     {-20, -40},
     0,
     -4,
     15},
};

constexpr int kWidth = 150, kHeight = 110;

// A bitmap compatible with a DC that holds a DIB section of the format, in a memory DC of
// its own, as the renderer makes its buffers: a DIB section of that format, bottom up.
class BottomUpSection {
public:
    BottomUpSection(const BitmapFormat& format, int width, int height) {
        const FormatCanvas like(format, 1, 1);
        bitmap_.reset(CreateCompatibleBitmap(like.dc(), width, height));
        DIBSECTION section{};
        if (bitmap_ && GetObjectW(bitmap_.get(), sizeof section, &section) == sizeof section &&
            section.dsBm.bmBitsPixel == format.bitsPerPixel)
            selection_.select(dc_.get(), bitmap_.get());
    }

    bool ok() const noexcept { return selection_.selected(); }
    HDC dc() const noexcept { return dc_.get(); }
    // The section's memory.
    std::vector<std::uint8_t> Bytes() const {
        GdiFlush();
        DIBSECTION section{};
        if (GetObjectW(bitmap_.get(), sizeof section, &section) != sizeof section)
            return {};
        const auto* bits = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
        return {bits,
                bits + static_cast<std::size_t>(section.dsBm.bmWidthBytes) * section.dsBm.bmHeight};
    }

private:
    // Made in this order, released in the reverse one.
    unique_hdc dc_ = compatible_dc(nullptr);
    unique_hbitmap bitmap_;
    select_scope selection_;
};

// A canvas of the format with the tiling's font, text colour and clip selected.
class TiledCanvas {
public:
    TiledCanvas(const Format& format, const Tiling& tiling, const RECT& clip) {
        if (format.bottomUp)
            bottomUp_.emplace(format.bitmap, kWidth, kHeight);
        else
            topDown_.emplace(format.bitmap, kWidth, kHeight);
        font_ = MakeTestFont({L"Arial", tiling.height, tiling.tenths, tiling.quality});
        if (!surfaceOk() || !font_)
            return;
        const RECT all{0, 0, kWidth, kHeight};
        FillRect(dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        selection_.select(dc(), font_.get());
        SetBkMode(dc(), TRANSPARENT);
        SetTextColor(dc(), RGB(200, 30, 90));
        const unique_hrgn region(CreateRectRgnIndirect(&clip));
        SelectClipRgn(dc(), region.get());
    }

    bool ok() const noexcept { return surfaceOk() && selection_.selected(); }
    HDC dc() const noexcept { return topDown_ ? topDown_->dc() : bottomUp_->dc(); }
    std::vector<std::uint8_t> Bytes() const {
        return topDown_ ? topDown_->Bytes() : bottomUp_->Bytes();
    }

private:
    bool surfaceOk() const noexcept { return topDown_ ? topDown_->ok() : bottomUp_->ok(); }

    std::optional<FormatCanvas> topDown_;
    std::optional<BottomUpSection> bottomUp_;
    // Made in this order, released in the reverse one.
    unique_hfont font_;
    select_scope selection_;
};

// The walk of the tiling's copies in the font selected into dc, culled to the clip.
struct CopyWalk {
    CopyWalk(HDC dc, const GlyphRun& run, const Tiling& tiling, const RECT& clip) : clip(clip) {
        extent = run.Measure(dc);
        const double degrees = tiling.tenths / 10.0;
        const CellOverhang overhang =
            MeasureInkOverhang(dc, run, extent).value_or(UniformOverhang(CellMargin(extent)));
        walk = LatticeWalk{RECT{0, 0, kWidth, kHeight},
                           static_cast<int>(extent.cx),
                           tiling.start,
                           POINT{0, tiling.lineFeed},
                           POINT{tiling.across > 0 ? tiling.across : extent.cx + 4, tiling.down},
                           &this->clip,
                           TurnedCell(extent, degrees, overhang)};
        cell = TurnedCell(extent, degrees);
        WalkRepeatLattice(walk, [this](int, int) { ++copies; });
    }
    CopyWalk(const CopyWalk&) = delete;
    CopyWalk& operator=(const CopyWalk&) = delete;

    const RECT clip;
    SIZE extent{};
    LatticeWalk walk{};
    CopyReach cell{};
    long long copies = 0;
};

const RECT kClips[] = {{0, 0, kWidth, kHeight}, {7, 5, kWidth - 11, kHeight - 3}};

TEST(StampedCopies, AreEveryCopyDrawnByTheSystemInEveryFormat) {
    for (const Format& format : Formats())
        for (const Tiling& tiling : kTilings)
            for (const RECT& clip : kClips) {
                SCOPED_TRACE(std::string(format.name) + ", " + tiling.name + ", clip from " +
                             std::to_string(clip.left));
                TiledCanvas stamped(format, tiling, clip), drawn(format, tiling, clip);
                ASSERT_TRUE(stamped.ok() && drawn.ok());
                const GlyphRun run(drawn.dc(), tiling.text);
                ASSERT_GT(run.count(), 0);
                const CopyWalk copies(drawn.dc(), run, tiling, clip);
                ASSERT_GT(copies.copies, 20);
                WalkRepeatLattice(copies.walk, [&](int x, int y) { run.Draw(drawn.dc(), x, y); });
                ASSERT_TRUE(
                    DrawStampedCopies(stamped.dc(), run, copies.walk, copies.cell, copies.copies));
                const std::vector<std::uint8_t> expected = drawn.Bytes();
                const RECT all{0, 0, kWidth, kHeight};
                TiledCanvas blank(format, tiling, all);
                EXPECT_TRUE(expected != blank.Bytes()) << "no copy shows";
                EXPECT_TRUE(stamped.Bytes() == expected);
            }
}

// Where the shortcut can't be shown to be exact it draws nothing and says so.
TEST(StampedCopies, LeaveTheCopiesToTheSystemWhereTheyCantBeShownExact) {
    const Format& format = Formats().back();
    const Tiling& tiling = kTilings[0];
    const RECT clip = kClips[0];
    for (const char* why : {"no clip region", "an open path bracket", "opaque text"}) {
        SCOPED_TRACE(why);
        TiledCanvas canvas(format, tiling, clip);
        ASSERT_TRUE(canvas.ok());
        const GlyphRun run(canvas.dc(), tiling.text);
        const CopyWalk copies(canvas.dc(), run, tiling, clip);
        const std::vector<std::uint8_t> before = canvas.Bytes();
        const std::string reason = why;
        if (reason == "no clip region")
            SelectClipRgn(canvas.dc(), nullptr);
        if (reason == "opaque text")
            SetBkMode(canvas.dc(), OPAQUE);
        std::optional<PathBracket> bracket;
        if (reason == "an open path bracket")
            bracket.emplace(canvas.dc());
        EXPECT_FALSE(DrawStampedCopies(canvas.dc(), run, copies.walk, copies.cell, copies.copies));
        bracket.reset();
        EXPECT_TRUE(canvas.Bytes() == before);
    }
}

} // namespace
