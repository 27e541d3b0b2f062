/*
 * Builds the sections and cells that the contact sheet shows, as data only; nothing is painted
 * here. Small builders each return the cells for one group of settings, Sections puts them in
 * display order and adds a section for each script sample, and ContactSheetSections keeps the
 * finished list. When a cell is painted, CellSettings joins its overrides with the caller's base
 * settings, and the order of that join decides which of them counts.
 */
#include "contact_sheet.h"

#include "pvw_settings.h"

namespace pvwrender {

// Each variation is sent under the key that wins over every other spelling of its setting:
// the plug-in keeps the first node of a key, then turns host keys into renderer keys in key
// order, so "cc_copyguard_position" beats "position" while "angle" beats
// "cc_copyguard_angle". A base that sets the same thing either way cannot hide the variation.
namespace {

const wchar_t* const kDegree = L"\u00B0";

// The repeat key is sent with an empty value rather than left out, since a repeat mode in the base
// would otherwise come through and the position would not show as a single placement.
std::vector<SheetCell> Positions(const wchar_t* angle) {
    std::vector<SheetCell> cells;
    for (const wchar_t* position :
         {PVW_POSITION_CENTER, PVW_POSITION_TOPLEFT, PVW_POSITION_CENTERTOP, PVW_POSITION_TOPRIGHT,
          PVW_POSITION_BOTTOMLEFT, PVW_POSITION_CENTERBOTTOM, PVW_POSITION_BOTTOMRIGHT}) {
        cells.push_back({std::wstring(position) + L", " + angle + kDegree,
                         {{PVW_HOST_KEY_POSITION, position},
                          {PVW_KEY_ANGLE, angle},
                          {PVW_HOST_KEY_REPEAT, L""}}});
    }
    return cells;
}

// Colour is the outer loop, so with the section's 5 columns each row holds one colour and each
// column one density, 15 cells in 3 rows. Adding a density means changing that column count too.
std::vector<SheetCell> ColoursByDensity() {
    std::vector<SheetCell> cells;
    for (const wchar_t* colour : {PVW_COLOR_BLACK, PVW_COLOR_CYAN, PVW_COLOR_MAGENTA}) {
        for (const wchar_t* density : {PVW_DENSITY_VERYLIGHT, PVW_DENSITY_LIGHT, PVW_DENSITY_MIDDLE,
                                       PVW_DENSITY_DARK, PVW_DENSITY_VERYDARK}) {
            cells.push_back({std::wstring(colour) + L", " + density,
                             {{PVW_KEY_COLOR, colour}, {PVW_KEY_DENSITY, density}}});
        }
    }
    return cells;
}

// Outline and reverse patterns are sent with every effect, so a base that switches either on
// cannot mix into the cell.
SheetCell Effect(const wchar_t* label, const wchar_t* effect, const wchar_t* outline) {
    return {label,
            {{PVW_HOST_KEY_PATTERNEFFECTS, effect},
             {PVW_KEY_OUTLINE, outline},
             {PVW_KEY_REVERSEPATTERNS, PVW_OFF}}};
}

// The first mode is an empty value, not a missing key, for the same reason as in Positions. A '\n'
// in a label breaks it over two lines.
std::vector<SheetCell> Repeats() {
    std::vector<SheetCell> cells;
    const std::pair<const wchar_t*, const wchar_t*> modes[] = {
        {L"single (no repeat)", L""},
        {L"repeat", PVW_REPEAT_ROWS},
        {L"repeatandrotate\ncarriagereturn", PVW_REPEAT_ROTATED}};
    for (const auto& [label, mode] : modes)
        cells.push_back({label, {{PVW_HOST_KEY_REPEAT, mode}}});
    return cells;
}

std::vector<SheetSection> Sections() {
    // The number after each title is the cells per row. Apart from the colour grid, it equals the
    // section's number of cells, so each of those sections fills exactly one row.
    std::vector<SheetSection> sections{
        {std::wstring(L"Positions at 0") + kDegree + L", placed once", 7, Positions(L"0")},
        {std::wstring(L"Positions at 45") + kDegree + L", placed once", 7, Positions(L"45")},
        {L"Colour \u00D7 density", 5, ColoursByDensity()},
        {L"Pattern effects",
         6,
         {Effect(L"normal", PVW_PATTERNEFFECTS_NORMAL, PVW_OFF),
          Effect(L"reversepatterns", PVW_PATTERNEFFECTS_REVERSEPATTERNS, PVW_OFF),
          Effect(L"reversepatterns\nandbackgroundonly",
                 PVW_PATTERNEFFECTS_REVERSEPATTERNS_BACKGROUNDONLY, PVW_OFF),
          Effect(L"textonly", PVW_PATTERNEFFECTS_TEXTONLY, PVW_OFF),
          Effect(L"backgroundonly", PVW_PATTERNEFFECTS_BACKGROUNDONLY, PVW_OFF),
          Effect(L"outline=on", PVW_PATTERNEFFECTS_NORMAL, PVW_ON)}},
        {L"Repeat modes", 3, Repeats()},
        {L"Orientation",
         2,
         {{L"portrait", {{PVW_KEY_ORIENTATION, PVW_ORIENTATION_PORTRAIT}}},
          {L"landscape", {{PVW_KEY_ORIENTATION, PVW_ORIENTATION_LANDSCAPE}}}}},
    };
    for (const ScriptSample& sample : ScriptSamples())
        sections.push_back(ScriptSection(sample));
    return sections;
}

} // namespace

// The list is built on the first call and then shared, so the sheet's size and its drawing work
// from the same sections and the returned reference stays valid until the program ends.
const std::vector<SheetSection>& ContactSheetSections() {
    static const std::vector<SheetSection> sections = Sections();
    return sections;
}

// Works on a copy, because the cell belongs to the shared list. Duplicates are left in: with a
// black base, the cyan cell sends cyan first and black later, and the plug-in keeps the first.
Settings CellSettings(const SheetCell& cell, const Settings& base) {
    Settings settings = cell.overrides;
    settings.insert(settings.end(), base.begin(), base.end());
    return settings;
}

} // namespace pvwrender
