#include "glyphs/text_state.h"

#include "handles/dc_state_scopes.h"

namespace pvw {

namespace {

// Only an open bracket lets CloseFigure succeed; the saved state puts back the figure it
// closes. When the state can't be saved the answer is yes, which only costs time.
bool PathBracketOpen(HDC dc) {
    const saved_dc_scope saved(dc);
    return !saved.saved() || CloseFigure(dc) != FALSE;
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
