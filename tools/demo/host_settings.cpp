/*
 * Flattens the page's settings into the ordered key and value list handed to the plug-in. Most
 * texts are copied unchanged, while the outline flag, paper and orientation become words or
 * decimal numbers here.
 */
#include "host_settings.h"

#include "pvw_settings.h"

namespace pvwdemo {

HostSettings BuildHostSettings(const DemoSettings& settings) {
    // Serves both size entries; switching to landscape changes only the orientation word and
    // leaves these two numbers alone.
    const PaperSize& paper = SizeOf(settings.paper);
    return {
        {PVW_HOST_KEY_TEXT, settings.text},
        {PVW_HOST_KEY_TEXTTYPE, settings.textType},
        {PVW_HOST_KEY_SIZE, settings.size},
        {PVW_HOST_KEY_ANGLE, settings.angle},
        {PVW_HOST_KEY_POSITION, settings.position},
        {PVW_HOST_KEY_REPEAT, settings.repeat},
        {PVW_HOST_KEY_LINESPACE, settings.lineSpace},
        {PVW_HOST_KEY_PATTERNEFFECTS, settings.patternEffects},
        {PVW_KEY_FONT, settings.face},
        {PVW_KEY_FONTSTYLE, settings.fontStyle},
        {PVW_KEY_COLOR, settings.colour},
        {PVW_KEY_DENSITY, settings.density},
        {PVW_KEY_OUTLINE, settings.outline ? PVW_ON : PVW_OFF},
        // The host sends the portrait size and says separately how the sheet lies.
        {PVW_KEY_DOCUMENTSIZE_X, std::to_wstring(paper.width)},
        {PVW_KEY_DOCUMENTSIZE_Y, std::to_wstring(paper.height)},
        {PVW_KEY_ORIENTATION,
         settings.landscape ? PVW_ORIENTATION_LANDSCAPE : PVW_ORIENTATION_PORTRAIT},
    };
}

} // namespace pvwdemo
