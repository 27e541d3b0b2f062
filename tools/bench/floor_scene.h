#pragma once
// The floor: the same preview drawn with bare GDI calls and everything that can be made
// ahead made ahead (fonts, shaping, copy positions, clip region, pattern brush).
//
// Like the plug-in, it draws into a bitmap compatible with the target, selected into its
// own memory context, and copies that to the target with one BitBlt.
#include "bench_cases.h"
#include "floor_layout.h"
#include "renderer/gdi_objects.h"

#include <windows.h>

#include <vector>

namespace pvwbench {

class FloorScene {
public:
    FloorScene(const BenchCase& c, HDC target);
    bool ok() const noexcept { return ok_; }
    std::size_t copies() const noexcept { return plan_.upright.size() + plan_.turned.size(); }
    SIZE extent() const noexcept { return extent_; }

    // One paint into the target's bitmap.
    bool Draw(HDC target) const;

private:
    void DrawCopies(HDC dc) const;

    BenchCase case_;
    PageGeometry geometry_;
    RECT clip_{};
    pvw::unique_hdc memory_;
    pvw::unique_hfont font_, turnedFont_;
    pvw::unique_hrgn clipRegion_;
    pvw::unique_hbitmap tile_;
    pvw::unique_hbrush patternBrush_;
    std::vector<WORD> glyphs_, turnedGlyphs_;
    SIZE extent_{0, 0};
    CopyPlan plan_;
    bool ok_ = false;
};

} // namespace pvwbench
