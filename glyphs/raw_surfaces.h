#pragma once
// Bitmaps read and written as raw pixels in their own format, so that what the system
// draws can be learnt and repeated value for value at any depth, with any colour table.
#include "glyphs/pixel_plane.h"
#include "handles/gdi_handles.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace pvw {

// A small bitmap of the same kind as the one selected into `like` (same depth, colour
// table or masks, device-dependent or not), in a memory DC of its own.
class CompatibleScratch {
public:
    CompatibleScratch(HDC like, int width, int height);
    CompatibleScratch(const CompatibleScratch&) = delete;
    CompatibleScratch& operator=(const CompatibleScratch&) = delete;

    bool ok() const noexcept { return selection_.selected() && plane_.ok(); }
    HDC dc() const noexcept { return dc_.get(); }
    const PixelPlane& plane() const noexcept { return plane_; }
    std::uint32_t AllOnes() const noexcept { return plane_.AllOnes(); }
    // Every pixel set to one raw value.
    void Fill(std::uint32_t value);
    // The pixels as the system left them.
    void Capture();

private:
    // Declared in the order they are made; the bitmap is deselected before it goes.
    unique_hdc dc_;
    unique_hbitmap bitmap_;
    select_scope selection_;
    std::vector<std::uint8_t> bytes_;
    PixelPlane plane_;
};

// The pixels of the bitmap selected into a DC: that bitmap's own memory when it is a DIB
// section; otherwise a DIB section copy in the format the system reports for it, brought in
// and written back whole.
class TargetPixels {
public:
    TargetPixels(HDC dc, HBITMAP bitmap);
    TargetPixels(const TargetPixels&) = delete;
    TargetPixels& operator=(const TargetPixels&) = delete;

    bool ok() const noexcept { return plane_.ok(); }
    PixelPlane& plane() noexcept { return plane_; }
    // Where the system can draw a copy in turn with stamped ones and get the target's own
    // pixels: the DC itself, or the copy when it draws as the bitmap does (above 8 bits a
    // pixel, where a device-dependent bitmap keeps its pixels as the reported format);
    // null when neither.
    HDC inTurnDc() const noexcept;
    // The pixels into the bitmap.
    void Store();

private:
    void Reload();
    bool BindSection(HBITMAP bitmap);
    bool MakeCopy(HDC dc, HBITMAP bitmap, const BITMAP& description);

    HDC dc_;
    HBITMAP bitmap_;
    bool inPlace_ = false;
    std::optional<unique_hdc> copyDc_;
    unique_hbitmap copy_;
    select_scope copySelection_;
    std::uint8_t* copyBits_ = nullptr;
    std::ptrdiff_t copyStride_ = 0;
    std::vector<std::uint8_t> transfer_;
    std::ptrdiff_t transferStride_ = 0;
    PixelPlane plane_;
};

} // namespace pvw
