/*
 * Turns settings into the host's property list, makes one paint call with it and reports an answer
 * of 0 as an error text.
 */
#include "preview_paint.h"

namespace pvwrender {

void AppendSettings(pvwhost::PropertyList& list, const Settings& settings) {
    for (const Setting& setting : settings)
        list.Add(setting.key, setting.value);
}

bool PaintSettings(const pvwhost::PluginLibrary& library, const pvwhost::PreviewObject& object,
                   const Settings& settings, const pvwhost::DibCanvas& canvas,
                   std::wstring* error) {
    pvwhost::PropertyList list;
    AppendSettings(list, settings);
    if (library.paint(object.get(), list.head(), canvas.dc()) == 0) {
        *error = settings.empty() ? L"the plug-in painted nothing: no settings to paint"
                                  : L"the plug-in painted nothing (PVW_PaintImage returned 0)";
        return false;
    }
    // GDI may batch drawing calls, so they are completed here before the caller reads the canvas's
    // pixels.
    GdiFlush();
    return true;
}

} // namespace pvwrender
