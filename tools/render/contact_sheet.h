#pragma once
// A contact sheet: the settings vocabulary as one grid of labelled previews.
#include "settings_file.h"

#include "pvw_host.h"

#include <memory>
#include <string>
#include <vector>

namespace pvwrender {

struct SheetCell {
    std::wstring label; // may hold one '\n'
    Settings overrides; // sent before the base settings, so they win
};

struct SheetSection {
    std::wstring title;
    int columns; // cells per row
    std::vector<SheetCell> cells;
};

// A text of one script with a face that has its glyphs.
struct ScriptSample {
    std::wstring script;    // "Japanese"
    std::wstring face;      // the "font" setting; empty for the default face
    std::wstring faceLabel; // how the sheet names the face (the label font is Latin)
    std::wstring text;
};

// Japanese, Chinese, Korean, Cyrillic, Greek, Arabic, Hebrew and Thai.
const std::vector<ScriptSample>& ScriptSamples();

// A row of one script's sample: placed once, repeated, in rotated rows, as a pattern effect.
SheetSection ScriptSection(const ScriptSample& sample);

// Positions at 0 and 45 degrees, colour x density, pattern effects, repeat modes,
// orientations, and a row per script.
const std::vector<SheetSection>& ContactSheetSections();

// The list one cell sends: its overrides, then the base.
Settings CellSettings(const SheetCell& cell, const Settings& base);

constexpr int kSheetCellWidth = 160;
constexpr int kSheetCellHeight = 220;

// The size of the composed sheet in pixels.
SIZE ContactSheetSize();

// Paints every cell through the plug-in, each into its own canvas, and composes the sheet.
// Null with a reason when a cell could not be painted.
std::unique_ptr<pvwhost::DibCanvas> RenderContactSheet(const pvwhost::PluginLibrary& library,
                                                       const Settings& base, std::wstring* error);

} // namespace pvwrender
