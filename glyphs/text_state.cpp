#include "glyphs/text_state.h"

namespace pvw {

namespace {

// Only an open bracket lets CloseFigure succeed; the saved state puts back the figure it
// closes. When the state can't be saved the answer is yes, which only costs time.
bool PathBracketOpen(HDC dc) {
    const int saved = SaveDC(dc);
    if (saved == 0)
        return true;
    const bool open = CloseFigure(dc) != FALSE;
    RestoreDC(dc, saved);
    return open;
}

} // namespace

bool PlainTextState(HDC dc) {
    return GetBkMode(dc) == TRANSPARENT && GetMapMode(dc) == MM_TEXT &&
           GetGraphicsMode(dc) == GM_COMPATIBLE && !PathBracketOpen(dc);
}

void CopyTextState(HDC from, HDC to) {
    SetBkMode(to, TRANSPARENT);
    SetTextColor(to, GetTextColor(from));
    SetBkColor(to, GetBkColor(from));
    SetTextAlign(to, GetTextAlign(from));
    SetTextCharacterExtra(to, GetTextCharacterExtra(from));
}

} // namespace pvw
