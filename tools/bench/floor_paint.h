#pragma once
// The floors: the case's picture drawn with bare GDI calls and no waste, as fast as a paint
// of these settings can be the plain way: every copy drawn whole. The settings are read from
// the host's list in every paint, and everything that follows from them (page, font,
// shaping, copy positions, clip, fills) is worked out again; only what depends on no setting
// is kept.
//
// Direct draws straight into the host's context and keeps the list of installed fonts.
// Required adds what every paint of the plug-in must pay whatever its code: a new bitmap per
// paint in a memory context kept for good, copied to the host with one BitBlt, the font list
// enumerated afresh for each font built, and a pen and a brush made for each of the three
// rectangles of the backdrop.
#include "bench_cases.h"
#include "font_cost.h"
#include "handles/dc_state_scopes.h"
#include "handles/gdi_handles.h"
#include "pvw.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace pvwbench {

enum class FloorKind { Direct, Required };

class Floor {
public:
    // `shape` gives the target's size and format; the settings come from `list`, which
    // must outlive the floor.
    Floor(const BenchCase& shape, const PropertyNode* list, FloorKind kind, HDC target);
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // One paint into the target; false when a step failed.
    bool Paint(HDC target);
    // What the last paint drew.
    std::size_t copies() const noexcept { return copies_; }
    SIZE extent() const noexcept { return extent_; }

private:
    bool DrawScene(HDC dc);
    bool DrawPattern(HDC dc, const RECT& page, const SIZE& document);
    BYTE Charset();

    BenchCase shape_;
    const PropertyNode* list_;
    BenchCase case_; // as the list said at the last paint
    FloorKind kind_;
    std::wstring face_;
    std::vector<FaceCharset> faces_; // Direct: listed once
    BYTE screenCharset_ = ANSI_CHARSET;
    // Required: the last paint's bitmap, and the context it stays selected into (deleted
    // first, so that the bitmap can go after it).
    pvw::unique_hbitmap current_;
    pvw::unique_hdc memory_{nullptr};
    std::size_t copies_ = 0;
    SIZE extent_{0, 0};
};

} // namespace pvwbench
