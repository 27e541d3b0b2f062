#pragma once
// Scopes for the state of a device context that drawing changes on the way: the clip, a path
// bracket, single settings, the whole saved state. Each undoes its change when it ends, on
// every way out.
#include <windows.h>

namespace pvw {

// The clip of a DC that has none of its own: selected or narrowed inside the scope, removed
// when it ends (the DC is then unclipped again, as it was).
class clip_scope {
public:
    explicit clip_scope(HDC dc) noexcept : dc_(dc) {}
    clip_scope(HDC dc, HRGN region) noexcept : dc_(dc) {
        selected_ = region != nullptr && SelectClipRgn(dc, region) != ERROR;
    }
    ~clip_scope() { SelectClipRgn(dc_, nullptr); }
    clip_scope(const clip_scope&) = delete;
    clip_scope& operator=(const clip_scope&) = delete;

    // Whether the region given to the constructor is the clip.
    bool selected() const noexcept { return selected_; }
    // Takes a rectangle out of the clip; false when the system refuses.
    bool exclude(const RECT& rect) noexcept {
        return ExcludeClipRect(dc_, rect.left, rect.top, rect.right, rect.bottom) != ERROR;
    }

private:
    HDC dc_;
    bool selected_ = false;
};

// A path bracket: opened by the scope, closed by close() or when the scope ends, so that the
// recorded path stays in the DC for a stroke or a fill.
class path_bracket {
public:
    explicit path_bracket(HDC dc) noexcept : dc_(dc), open_(BeginPath(dc) != FALSE) {}
    ~path_bracket() { close(); }
    path_bracket(const path_bracket&) = delete;
    path_bracket& operator=(const path_bracket&) = delete;

    bool opened() const noexcept { return open_; }
    // Ends the bracket; false when it was not open or the system refuses the path.
    bool close() noexcept {
        if (!open_)
            return false;
        open_ = false;
        return EndPath(dc_) != FALSE;
    }

private:
    HDC dc_;
    bool open_;
};

// What draw() records in a path bracket, stroked with the DC's pen. Outside a bracket the
// drawing would be painted, not recorded: without one nothing is drawn, and FALSE.
template <class Draw> BOOL StrokeRecordedPath(HDC dc, Draw&& draw) {
    {
        const path_bracket bracket(dc);
        if (!bracket.opened())
            return FALSE;
        draw();
    }
    return StrokePath(dc);
}

// One setting of a DC, set for the scope and put back when it ends. `Failed` is what the
// setter returns when it refuses; nothing is then put back.
template <class Value, Value(WINAPI* Set)(HDC, Value), Value Failed> class dc_setting_scope {
public:
    dc_setting_scope(HDC dc, Value value) noexcept : dc_(dc), previous_(Set(dc, value)) {}
    ~dc_setting_scope() {
        if (set())
            Set(dc_, previous_);
    }
    dc_setting_scope(const dc_setting_scope&) = delete;
    dc_setting_scope& operator=(const dc_setting_scope&) = delete;

    bool set() const noexcept { return previous_ != Failed; }

private:
    HDC dc_;
    Value previous_;
};

using fill_mode_scope = dc_setting_scope<int, &SetPolyFillMode, 0>;
using rop2_scope = dc_setting_scope<int, &SetROP2, 0>;
using dc_brush_colour_scope = dc_setting_scope<COLORREF, &SetDCBrushColor, CLR_INVALID>;

// The brush origin of a DC, set for the scope and put back when it ends.
class brush_origin_scope {
public:
    brush_origin_scope(HDC dc, int x, int y) noexcept
        : dc_(dc), set_(SetBrushOrgEx(dc, x, y, &previous_) != FALSE) {}
    ~brush_origin_scope() {
        if (set_)
            SetBrushOrgEx(dc_, previous_.x, previous_.y, nullptr);
    }
    brush_origin_scope(const brush_origin_scope&) = delete;
    brush_origin_scope& operator=(const brush_origin_scope&) = delete;

    bool set() const noexcept { return set_; }

private:
    HDC dc_;
    POINT previous_{};
    bool set_;
};

// Everything of a DC saved by SaveDC and restored when the scope ends.
class saved_dc_scope {
public:
    explicit saved_dc_scope(HDC dc) noexcept : dc_(dc), saved_(SaveDC(dc)) {}
    ~saved_dc_scope() {
        if (saved())
            RestoreDC(dc_, saved_);
    }
    saved_dc_scope(const saved_dc_scope&) = delete;
    saved_dc_scope& operator=(const saved_dc_scope&) = delete;

    bool saved() const noexcept { return saved_ != 0; }

private:
    HDC dc_;
    int saved_;
};

} // namespace pvw
