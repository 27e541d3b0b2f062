/*
 * Turns 0x00RRGGBB pixels into a PNG in memory and only then touches the disk. The canvas overload
 * takes a snapshot and passes it to the pixel overload, which packs the channels, encodes through
 * a callback, writes a temporary file and moves it over the target.
 */
#include "png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cstdio>
#include <vector>

namespace pvwhost {

namespace {

// The encoder may deliver its output in pieces; `context` is the string that gathers them.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

} // namespace

bool WritePng(const std::wstring& path, int width, int height, const std::uint32_t* pixels,
              std::string* reason) {
    // Lets each failure set the optional reason and return false in one statement.
    const auto failed = [reason](const char* why) {
        if (reason != nullptr)
            *reason = why;
        return false;
    };
    if (pixels == nullptr || width <= 0 || height <= 0)
        return failed("nothing to write");
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
        // The casts keep the low byte of each shift: 0x00FF8000 becomes FF, 80, 00.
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
    // Buffered bytes may reach the disk only at the close, so its result counts as much as the
    // write's. The file must also be closed before it can be moved or removed.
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

} // namespace pvwhost
