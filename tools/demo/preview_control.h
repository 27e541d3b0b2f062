#pragma once
// The preview control of the settings page: on every paint it asks the plug-in for a picture
// of the current settings, exactly as the printer driver's dialog does.
#include "host_settings.h"
#include "pvw_host.h"

#include <windows.h>

#include <memory>

namespace pvwdemo {

// One plug-in object for the life of the dialog, and the settings list of the next paint.
class PreviewSource {
public:
    explicit PreviewSource(const pvwhost::PluginLibrary& library)
        : object_(library), library_(library) {}

    void SetSettings(const HostSettings& settings);
    // Paints into a memory DC that holds a bitmap of the preview's size; false when the
    // plug-in is missing or painted nothing.
    bool Paint(HDC memoryDc);
    // Whether the last paint came from the plug-in.
    bool painted() const noexcept { return painted_; }

private:
    pvwhost::PreviewObject object_;
    const pvwhost::PluginLibrary& library_;
    std::unique_ptr<pvwhost::PropertyList> list_ = std::make_unique<pvwhost::PropertyList>();
    bool painted_ = false;
};

bool RegisterPreviewClass(HINSTANCE instance);

// Gives the control the source it paints from (not owned; null paints a notice instead).
void AttachPreviewSource(HWND control, PreviewSource* source);

} // namespace pvwdemo
