#pragma once
// What the three exports do; the plug-in's export table forwards to these.
#include "plugin/settings/preview_image.h"

struct PropertyNode;

namespace pvw {

PreviewImage* CreateObject() noexcept;
int PaintImage(PreviewImage* object, const PropertyNode* list, HDC target) noexcept;
void ReleaseObject(PreviewImage* object) noexcept;

} // namespace pvw
