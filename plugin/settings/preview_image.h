#pragma once
#include "plugin/settings/property_map.h"

#include <windows.h>

namespace pvw {

// What a host holds: both the front object and the renderer implement it, in this slot order.
class PreviewImage {
public:
    virtual ~PreviewImage() = default;
    virtual void Paint(HDC target) = 0;
    virtual void SetProperties(const PropertyMap& settings) = 0;
    virtual bool Initialize() = 0;

protected:
    PreviewImage() = default;
    PreviewImage(const PreviewImage&) = delete;
    PreviewImage& operator=(const PreviewImage&) = delete;
};

} // namespace pvw
