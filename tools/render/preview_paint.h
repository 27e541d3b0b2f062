#pragma once
// One paint through the plug-in's exports, as a host does it.
#include "settings_file.h"

#include "pvw_host.h"

#include <string>

namespace pvwrender {

// The settings as the host's list, in their order.
void AppendSettings(pvwhost::PropertyList& list, const Settings& settings);

// Paints the settings into the canvas with the object. False with a reason when the plug-in
// answers 0.
bool PaintSettings(const pvwhost::PluginLibrary& library, const pvwhost::PreviewObject& object,
                   const Settings& settings, const pvwhost::DibCanvas& canvas, std::wstring* error);

} // namespace pvwrender
