#pragma once
// Some glyphs of a run drawn where the whole run has them. The system moves the pen by each
// drawn glyph's own step, so a glyph's step is the way to the pen of the next glyph drawn:
// the advances of the glyphs left out between them are carried by the glyph before.
#include <windows.h>

#include <vector>

namespace pvw {

class PenSteps {
public:
    // Adds a glyph at `pen`, counted from the start of the copy; the glyph added before it
    // now steps to there. The first glyph is drawn at the start: it is added at pen 0.
    // False, and nothing added, when the step is beyond what the system takes.
    bool Add(WORD glyph, long long pen);
    // The last glyph steps to `end`, the pen after it in the whole run; false when that step
    // is beyond what the system takes.
    bool Close(long long end);

    bool empty() const noexcept { return glyphs_.empty(); }
    // Draws the glyphs with their steps, the copy's start at (x, y); true when it was drawn.
    bool Draw(HDC dc, int x, int y) const;

private:
    bool StepLastTo(long long pen);

    std::vector<WORD> glyphs_;
    // Each glyph's step along x and along y (always 0: the pen moves along the baseline).
    std::vector<INT> steps_;
    long long pen_ = 0;
};

} // namespace pvw
