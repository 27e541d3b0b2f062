/*
 * Rewrites the host's settings in one pass into the keys and angle range the renderer reads, on
 * the way from PreviewObject::SetProperties to the renderer.
 */
#include "plugin/property_adapter.h"

#include "plugin/settings/numeric_text.h"
#include "plugin/settings/vocabulary.h"

namespace pvw {

PropertyMap TranslateHostProperties(const PropertyMap& host) {
    PropertyMap output;
    for (const auto& [key, value] : host) {
        const auto renamed = vocab::kHostKeys.find(key);
        if (renamed != vocab::kHostKeys.end()) {
            output.emplace(renamed->second, value);
        } else if (key == vocab::kHostAngle) {
            // The rounded number only picks the case: up to 180 the host's own text passes
            // through, 270 becomes -90, and outside 0 to 359 the entry is dropped.
            const int degrees = ParseScaledNumber(value, 0);
            if (degrees >= 0 && degrees <= 180)
                output.emplace(vocab::kAngle, value);
            else if (degrees >= 181 && degrees <= 359)
                output.emplace(vocab::kAngle, FormatInteger(degrees - 360, 0));
        } else {
            output.emplace(key, value);
        }
    }
    return output;
}

} // namespace pvw
