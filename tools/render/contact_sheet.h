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

// Positions at 0 and 45 degrees, colour x density, pattern effects, repeat modes and
// orientations.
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
