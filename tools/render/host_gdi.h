#pragma once
// The few GDI resources the render tool makes itself.
#include "gdi_resources.h"

namespace pvwrender {

using FontHandle = pvwhost::GdiObject<HFONT>;
using BrushHandle = pvwhost::GdiObject<HBRUSH>;
using pvwhost::SelectScope;

} // namespace pvwrender
