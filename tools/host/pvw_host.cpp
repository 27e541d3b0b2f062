/*
 * Holds the host's side of working with the plug-in: finding and loading the DLL, building its
 * settings list, providing a bitmap to paint into and saving the picture as a PNG. A typical path
 * runs from DefaultPath through PluginLibrary to the entry points, which paint into a DibCanvas;
 * WritePng then takes a snapshot of that canvas. Small helpers read a file's version and convert
 * between UTF-8 and UTF-16.
 */
#include "pvw_host.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cstdio>

namespace pvwhost {

std::wstring BesideProgram(const std::wstring& name) {
    wchar_t exe[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, length);
    const std::size_t slash = path.find_last_of(L"\\/");
    // The slash is kept, so the name can be appended directly. Without a slash the result is the
    // bare name.
    path = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    return path + name;
}

std::wstring PluginLibrary::DefaultPath() {
    return BesideProgram(L"pvw.dll");
}

PluginLibrary::PluginLibrary(const std::wstring& path, Resolve how)
    : module_(LoadLibraryW(path.c_str())) {
    // Returning here leaves the three entry points at their null defaults, so ok() is false.
    if (module_ == nullptr)
        return;
    // Through void* so that the cast from FARPROC to the real signature is explicit.
    const auto find = [this, how](const char* name, int ordinal) {
        return reinterpret_cast<void*>(GetProcAddress(
            module_, how == Resolve::ByName ? name : MAKEINTRESOURCEA(static_cast<WORD>(ordinal))));
    };
    create =
        reinterpret_cast<PFN_PVW_CreateObject>(find("PVW_CreateObject", PVW_ORDINAL_CREATE_OBJECT));
    paint = reinterpret_cast<PFN_PVW_PaintImage>(find("PVW_PaintImage", PVW_ORDINAL_PAINT_IMAGE));
    release = reinterpret_cast<PFN_PVW_ReleaseObject>(
        find("PVW_ReleaseObject", PVW_ORDINAL_RELEASE_OBJECT));
}

// Once the module is freed the entry points are invalid, so a PreviewObject, which calls `release`
// in its destructor, must be destroyed before its library.
PluginLibrary::~PluginLibrary() {
    if (module_ != nullptr)
        FreeLibrary(module_);
}

// Copies both strings into the list first and links a node to the copies, so the caller's strings
// may go away afterwards.
PropertyList& PropertyList::Add(const std::wstring& key, const std::wstring& value) {
    strings_.push_back(key);
    const wchar_t* k = strings_.back().c_str();
    strings_.push_back(value);
    const wchar_t* v = strings_.back().c_str();
    return AddRaw(k, v);
}

// Accepts null pointers and keeps whatever it gets as is; text passed here must outlive the list.
PropertyList& PropertyList::AddRaw(const wchar_t* key, const wchar_t* value) {
    nodes_.push_back(PropertyNode{key, value, nullptr});
    Link();
    return *this;
}

void PropertyList::Link() {
    // std::deque keeps element addresses stable when growing at the back.
    if (nodes_.size() >= 2)
        nodes_[nodes_.size() - 2].next = &nodes_.back();
}

// Creates the DC, then the bitmap, then selects it. The pixel pointer is stored only when the
// bitmap exists, and GDI frees that memory together with the bitmap.
DibCanvas::DibCanvas(int width, int height) : width_(width), height_(height) {
    dc_ = pvw::compatible_dc(nullptr);
    if (!dc_ || width <= 0 || height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative for top-down rows, so that row y starts at y * width_; at 4 bytes a pixel rows need
    // no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_)
        return;
    bits_ = static_cast<std::uint32_t*>(bits);
    selection_.select(dc_.get(), bitmap_.get());
}

COLORREF DibCanvas::Pixel(int x, int y) const {
    if (bits_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    // Drawing calls still in GDI's batch would be missing from the memory read below.
    GdiFlush();
    const std::uint32_t p = bits_[static_cast<std::size_t>(y) * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void DibCanvas::Fill(COLORREF colour) {
    if (bits_ == nullptr)
        return;
    // Earlier drawing still in the batch could otherwise land on top of the fill.
    GdiFlush();
    // Reverses COLORREF's byte order: RGB(255, 128, 0) is 0x000080FF and is stored as 0x00FF8000.
    const std::uint32_t p =
        (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * height_; i < n; ++i)
        bits_[i] = p;
}

std::vector<std::uint32_t> DibCanvas::Snapshot() const {
    if (bits_ == nullptr)
        return {};
    GdiFlush();
    std::vector<std::uint32_t> pixels(bits_, bits_ + static_cast<std::size_t>(width_) * height_);
    // Clears the unused top byte, so equal colours compare equal.
    for (auto& p : pixels)
        p &= 0x00FFFFFF;
    return pixels;
}

namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

} // namespace

// Encodes the whole picture in memory before any file is opened, so an encoding failure leaves the
// disk untouched. An existing target is replaced only by the final move.
bool WritePng(const std::wstring& path, int width, int height, const std::uint32_t* pixels,
              std::string* reason) {
    const auto failed = [reason](const char* why) {
        if (reason != nullptr)
            *reason = why;
        return false;
    };
    if (pixels == nullptr || width <= 0 || height <= 0)
        return failed("nothing to write");
    // Three bytes a pixel without row padding, which is why the encoder gets width * 3 as its
    // stride.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
        rgb[i * 3 + 0] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
    }
    std::string png;
    if (!stbi_write_png_to_func(&AppendBytes, &png, width, height, 3, rgb.data(), width * 3))
        return failed("PNG encoding failed");

    const std::wstring temporary = path + L".tmp";
    FILE* file = _wfopen(temporary.c_str(), L"wb");
    if (file == nullptr)
        return failed("cannot create the output file");
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose runs even after a short write, and its own failure counts, since it may be what
    // flushes the last bytes.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        _wremove(temporary.c_str());
        return failed("cannot write the output file");
    }
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        _wremove(temporary.c_str());
        return failed("cannot replace the output file");
    }
    return true;
}

bool WritePng(const std::wstring& path, const DibCanvas& canvas, std::string* reason) {
    const std::vector<std::uint32_t> pixels = canvas.Snapshot();
    return WritePng(path, canvas.width(), canvas.height(), pixels.data(), reason);
}

// Reads the fixed version block and returns its first three numbers; any failing step gives an
// empty string.
std::wstring FileVersionText(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<char> data(size);
    // Will point into `data`, not to a copy, so the buffer must live until the text is built.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
        fixed == nullptr || length < sizeof *fixed)
        return {};
    // Each 32-bit half packs two numbers: 0x00010002 and 0x00030004 give "1.2.3", the fourth being
    // dropped.
    return std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
           std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
           std::to_wstring(HIWORD(fixed->dwFileVersionLS));
}

std::wstring FromUtf8(const std::string& text) {
    // The conversion call treats a zero length as an error, so empty text returns early.
    if (text.empty())
        return {};
    // The first call only measures. With an explicit length no terminator is counted: the two
    // bytes of "é" give n = 1.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string ToUtf8(const std::wstring& text) {
    if (text.empty())
        return {};
    // Measures, then converts as above; "€" is one UTF-16 unit but three bytes. For UTF-8 the last
    // two arguments must be null.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

} // namespace pvwhost
