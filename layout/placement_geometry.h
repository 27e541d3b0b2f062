#pragma once
// The arithmetic of the layouts, free of any device context: the renderer's steps measure
// the text and hand the numbers to these.
#include <windows.h>

#include <optional>
#include <string>

namespace pvw {

// Reference point of the single text by the "position" word; an unknown word centres the
// turned cell on the page.
POINT SinglePosition(const RECT& page, const SIZE& extent, const std::wstring& position,
                     double theta);

// The line space in preview pixels. The document height is taken in whole inches; none
// when there is no whole inch or the result is beyond int.
std::optional<int> RepeatGap(int lineSpacePoints, int dpi, const RECT& page, const SIZE& document);

// Steps and anchor of the lattice for a text of `extent` turned by `angle` (theta in
// radians). A step that can't be expressed comes out as (0, 0), which ends the tiling.
POINT RepeatOrigin(const RECT& page, const SIZE& extent, int angle, double theta);
POINT RepeatAdvance(const SIZE& extent, int gap, int angle, double theta);
POINT RepeatLineFeed(const SIZE& extent, int gap, int angle, double theta);

// Moves start up by whole line feeds until it lies at least one text width above `top`.
// False when the tiling can't be drawn (no positive step, or a start beyond int).
bool LiftRepeatStart(POINT& start, int top, int textWidth, long long lineFeedY);

// Where the upside-down rows start: the opposite corner of the upright cell, one line
// feed further down. False when that is beyond int.
bool RotatedRowStart(const POINT& start, const SIZE& extent, double theta, int lineFeedY,
                     POINT& result);

} // namespace pvw
