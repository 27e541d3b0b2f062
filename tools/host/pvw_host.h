#pragma once
// What a host needs to drive pvw.dll: load it, hand it settings, give it a bitmap to paint.
// Used by the tools and by the tests that go through the real plug-in.
#include "handles/gdi_handles.h"
#include "pvw.h"

#include <windows.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace pvwhost {

// pvw.dll loaded with LoadLibrary, its exports resolved by name (or by ordinal).
// A file in the running program's folder (name may hold a subfolder).
std::wstring BesideProgram(const std::wstring& name);

class PluginLibrary {
public:
    enum class Resolve { ByName, ByOrdinal };
    explicit PluginLibrary(const std::wstring& path = DefaultPath(), Resolve how = Resolve::ByName);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // pvw.dll beside the running program.
    static std::wstring DefaultPath();

    bool ok() const noexcept { return create && paint && release; }
    HMODULE module() const noexcept { return module_; }

    PFN_PVW_CreateObject create = nullptr;
    PFN_PVW_PaintImage paint = nullptr;
    PFN_PVW_ReleaseObject release = nullptr;

private:
    HMODULE module_ = nullptr;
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

// The host's settings list. Strings and nodes live as long as the list.
class PropertyList {
public:
    PropertyList() = default;
    PropertyList(std::initializer_list<std::pair<std::wstring, std::wstring>> settings) {
        for (const auto& [key, value] : settings)
            Add(key, value);
    }
    PropertyList(const PropertyList&) = delete;
    PropertyList& operator=(const PropertyList&) = delete;

    PropertyList& Add(const std::wstring& key, const std::wstring& value);
    // A node with null pointers where asked, as a careless host might send.
    PropertyList& AddRaw(const wchar_t* key, const wchar_t* value);

    const PropertyNode* head() const noexcept { return nodes_.empty() ? nullptr : &nodes_.front(); }
    PropertyNode* mutable_head() noexcept { return nodes_.empty() ? nullptr : &nodes_.front(); }
    std::size_t size() const noexcept { return nodes_.size(); }

private:
    void Link();
    std::deque<std::wstring> strings_;
    std::deque<PropertyNode> nodes_;
};

// A 32-bpp top-down DIB section selected into its own memory DC: what a host paints into.
class DibCanvas {
public:
    DibCanvas(int width, int height);
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    bool ok() const noexcept { return dc_ && bitmap_; }
    HDC dc() const noexcept { return dc_.get(); }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

    // RGB of one pixel; out-of-range reads give CLR_INVALID.
    COLORREF Pixel(int x, int y) const;
    void Fill(COLORREF colour);
    // Pixels as 0x00RRGGBB, row by row from the top.
    const std::uint32_t* bits() const noexcept { return bits_; }
    std::vector<std::uint32_t> Snapshot() const;

private:
    int width_, height_;
    // Made in this order, released in the reverse one.
    pvw::unique_hdc dc_;
    pvw::unique_hbitmap bitmap_;
    pvw::select_scope selection_;
    std::uint32_t* bits_ = nullptr;
};

// Writes the canvas as a PNG: to a temporary file beside the target, then renamed, so that a
// failed write leaves nothing half-written. False (with a reason) on failure.
bool WritePng(const std::wstring& path, const DibCanvas& canvas, std::string* reason = nullptr);
bool WritePng(const std::wstring& path, int width, int height, const std::uint32_t* pixels,
              std::string* reason = nullptr);

// "major.minor.patch" from a file's version information (FILEVERSION), empty when it has none.
std::wstring FileVersionText(const std::wstring& path);

// UTF-8 <-> UTF-16 for arguments and files.
std::wstring FromUtf8(const std::string& text);
std::string ToUtf8(const std::wstring& text);

} // namespace pvwhost
