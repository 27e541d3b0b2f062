#pragma once
// What pvw-render paints when it is given no settings.
#include "settings_file.h"

namespace pvwrender {

// Host keys for the eight settings the host names itself, renderer keys for the rest, as a
// driver's dialog sends them.
const Settings& DefaultSettings();

} // namespace pvwrender
