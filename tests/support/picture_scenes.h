#pragma once
// What the picture tests of the DLL and of the two machines paint alike.
#include "pvw_settings.h"

#include <vector>

// How the text is laid out: placed once, tiled in rows, or rows with every second one turned.
enum class Layout { Single, Repeat, Rotated };

// The position words of a text placed once, with the empty value and a word in the wrong
// case (both centred); the first two are also placed turned by 45 degrees.
inline constexpr const wchar_t* kPositionWords[] = {
    L"",
    PVW_POSITION_CENTER,
    PVW_POSITION_TOPLEFT,
    PVW_POSITION_CENTERTOP,
    PVW_POSITION_TOPRIGHT,
    PVW_POSITION_BOTTOMLEFT,
    PVW_POSITION_CENTERBOTTOM,
    PVW_POSITION_BOTTOMRIGHT,
    L"Center",
};
inline constexpr const wchar_t* kTurnedPositionWords[] = {L"", PVW_POSITION_TOPLEFT};

// The tilings whose copies must each land where the rules put them, on a 400 x 560 preview:
// rows and turned rows at the angles that fold, sizes down to the tiny text that is stamped,
// line spaces down to overlapping neighbours.
struct Tiling {
    Layout layout;
    int angle; // as the renderer receives it
    int size;
    int lineSpace;
    const wchar_t* text;
};

inline constexpr int kTilingWidth = 400;
inline constexpr int kTilingHeight = 560;

inline constexpr Tiling kTilings[] = {
    {Layout::Repeat, 0, 24, 12, L"CONFIDENTIAL"},
    {Layout::Repeat, 30, 24, 12, L"CONFIDENTIAL"},
    {Layout::Repeat, 90, 18, 0, L"COPY"},
    {Layout::Repeat, -90, 18, 6, L"COPY"},
    {Layout::Repeat, 180, 24, 12, L"Secret"},
    {Layout::Repeat, -45, 12, 30, L"Internal use"},
    {Layout::Repeat, 135, 30, 3, L"Void"},
    {Layout::Rotated, 0, 24, 12, L"CONFIDENTIAL"},
    {Layout::Rotated, 30, 24, 12, L"CONFIDENTIAL"},
    {Layout::Rotated, 180, 20, 4, L"Secret"},
    {Layout::Rotated, -179, 20, 4, L"Secret"},
    {Layout::Rotated, 90, 16, 8, L"Copy"},
    {Layout::Repeat, 30, 4, 0, L"tiny"},
    {Layout::Rotated, 60, 3, 0, L"i"},
    // Thousands of copies of a tiny, smoothed text that overlap their neighbours.
    {Layout::Rotated, 30, 1, 0, L"W"},
    {Layout::Repeat, 45, 2, 0, L"ab"},
    {Layout::Repeat, 0, 2, -1, L"mm"},
    {Layout::Rotated, -120, 3, 0, L"Wy"},
};

// Small texts in many copies across the angles, where drawing goes its quickest way, on a
// 200 x 280 preview.
struct DenseTiling {
    int angle;
    int size;
    const wchar_t* text;
    int lineSpace;
    Layout layout;
    bool pattern;
};

inline constexpr int kDenseWidth = 200;
inline constexpr int kDenseHeight = 280;

inline std::vector<DenseTiling> DenseTilings() {
    const int angles[] = {-179, -135, -91, -60, -1, 1, 29, 61, 89, 91, 119, 151, 179, 180};
    const wchar_t* texts[] = {L"W", L"ab", L"Wy.", L"i i"};
    std::vector<DenseTiling> tilings;
    int round = 0;
    for (int angle : angles)
        for (int size : {1, 3, 6}) {
            tilings.push_back({angle, size, texts[round % 4], round % 3 - 1,
                               round % 2 == 0 ? Layout::Repeat : Layout::Rotated, round % 5 == 0});
            ++round;
        }
    return tilings;
}
