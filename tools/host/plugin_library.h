#pragma once
// pvw.dll loaded with LoadLibrary, and one preview object made by it.
#include "handles/kernel_handles.h"
#include "pvw.h"

#include <windows.h>

#include <string>

namespace pvwhost {

// pvw.dll loaded with LoadLibrary, its exports resolved by name (or by ordinal).
class PluginLibrary {
public:
    enum class Resolve { ByName, ByOrdinal };
    explicit PluginLibrary(const std::wstring& path = DefaultPath(), Resolve how = Resolve::ByName);
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // pvw.dll beside the running program.
    static std::wstring DefaultPath();

    bool ok() const noexcept { return create && paint && release; }
    HMODULE module() const noexcept { return module_.get(); }

    PFN_PVW_CreateObject create = nullptr;
    PFN_PVW_PaintImage paint = nullptr;
    PFN_PVW_ReleaseObject release = nullptr;

private:
    pvw::unique_hmodule module_;
};

// One preview object, released with the plug-in's own export.
class PreviewObject {
public:
    explicit PreviewObject(const PluginLibrary& library)
        : library_(library), object_(library.create ? library.create() : nullptr) {}
    ~PreviewObject() {
        if (object_ != nullptr)
            library_.release(object_);
    }
    PreviewObject(const PreviewObject&) = delete;
    PreviewObject& operator=(const PreviewObject&) = delete;
    PVW_OBJECT get() const noexcept { return object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

private:
    const PluginLibrary& library_;
    PVW_OBJECT object_;
};

} // namespace pvwhost
