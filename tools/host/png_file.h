#pragma once
#include "dib_canvas.h"

#include <cstdint>
#include <string>

namespace pvwhost {

// Writes the canvas as a PNG: to a temporary file beside the target, then renamed, so that a
// failed write leaves nothing half-written. False (with a reason) on failure.
bool WritePng(const std::wstring& path, const DibCanvas& canvas, std::string* reason = nullptr);
bool WritePng(const std::wstring& path, int width, int height, const std::uint32_t* pixels,
              std::string* reason = nullptr);

} // namespace pvwhost
