#pragma once
// Resizing of the settings page: every control keeps its distance to the edges it is
// anchored to, and the window never gets smaller than the template made it.
#include <windows.h>

#include <vector>

namespace pvwdemo {

enum Anchor : unsigned {
    kFixed = 0,
    kFollowRight = 1,  // moves with the right edge
    kFollowBottom = 2, // moves with the bottom edge
    kGrowWidth = 4,
    kGrowHeight = 8,
};

// Where a control that stood at initial goes when the client area has grown by (dx, dy).
RECT AnchoredRect(const RECT& initial, unsigned anchor, int dx, int dy);

class AnchorLayout {
public:
    using AnchorOf = unsigned (*)(int controlId);

    // Records the controls where the template put them.
    void Capture(HWND dialog, AnchorOf anchorOf);
    void Apply(HWND dialog) const;
    // The smallest window size (the size the template gave).
    POINT MinimumSize() const noexcept { return minimum_; }
    bool captured() const noexcept { return captured_; }

private:
    struct Placed {
        HWND control;
        RECT initial;
        unsigned anchor;
    };
    std::vector<Placed> controls_;
    SIZE client_{};
    POINT minimum_{};
    bool captured_ = false;
};

} // namespace pvwdemo
