#pragma once
#include "plugin/settings/property_map.h"

namespace pvw {

// The host's settings under the renderer's keys: the "cc_copyguard_" keys renamed, the host
// angle (0 to 359) turned into -179 to 180, everything else unchanged. Of two entries that
// give the same key, the one whose host key sorts first wins.
PropertyMap TranslateHostProperties(const PropertyMap& host);

} // namespace pvw
