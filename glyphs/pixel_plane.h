#pragma once
// The raw pixel values of a bitmap in its own format (1 to 32 bits a pixel), one value per
// pixel: a palette index, packed channels or a 24-bit triple, as the bitmap stores them.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pvw {

class PixelPlane {
public:
    PixelPlane() = default;
    // `top` is the first byte of the top row and `stride` the signed step to the row below.
    PixelPlane(std::uint8_t* top, std::ptrdiff_t stride, int bitsPerPixel, int width, int height)
        : top_(top), stride_(stride), bits_(bitsPerPixel), width_(width), height_(height) {}

    bool ok() const noexcept {
        return top_ != nullptr && width_ > 0 && height_ > 0 &&
               (bits_ == 1 || bits_ == 4 || bits_ == 8 || bits_ == 16 || bits_ == 24 ||
                bits_ == 32);
    }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    int bitsPerPixel() const noexcept { return bits_; }
    // Every bit of a pixel set.
    std::uint32_t AllOnes() const noexcept {
        return bits_ >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << bits_) - 1;
    }

    std::uint32_t Get(int x, int y) const noexcept {
        const std::uint8_t* row = top_ + y * stride_;
        switch (bits_) {
        case 1:
            return row[x >> 3] >> (7 - (x & 7)) & 1u;
        case 4:
            return (x & 1) != 0 ? row[x >> 1] & 0x0Fu : row[x >> 1] >> 4;
        case 8:
            return row[x];
        case 16:
            return row[2 * x] | std::uint32_t{row[2 * x + 1]} << 8;
        case 24:
            return row[3 * x] | std::uint32_t{row[3 * x + 1]} << 8 |
                   std::uint32_t{row[3 * x + 2]} << 16;
        default:
            return row[4 * x] | std::uint32_t{row[4 * x + 1]} << 8 |
                   std::uint32_t{row[4 * x + 2]} << 16 | std::uint32_t{row[4 * x + 3]} << 24;
        }
    }

    void Set(int x, int y, std::uint32_t value) noexcept {
        std::uint8_t* row = top_ + y * stride_;
        switch (bits_) {
        case 1: {
            const auto bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
            row[x >> 3] = static_cast<std::uint8_t>((value & 1u) != 0 ? row[x >> 3] | bit
                                                                      : row[x >> 3] & ~bit);
            return;
        }
        case 4: {
            std::uint8_t& byte = row[x >> 1];
            byte = static_cast<std::uint8_t>((x & 1) != 0 ? (byte & 0xF0u) | (value & 0x0Fu)
                                                          : (byte & 0x0Fu) | (value & 0x0Fu) << 4);
            return;
        }
        case 8:
            row[x] = static_cast<std::uint8_t>(value);
            return;
        default:
            for (int i = 0; i < bits_ / 8; ++i)
                row[bits_ / 8 * x + i] = static_cast<std::uint8_t>(value >> (8 * i));
            return;
        }
    }

    void Fill(std::uint32_t value) noexcept {
        if (!ok())
            return;
        for (int x = 0; x < width_; ++x)
            Set(x, 0, value);
        const std::size_t row = (static_cast<std::size_t>(width_) * bits_ + 7) / 8;
        for (int y = 1; y < height_; ++y)
            std::memcpy(top_ + y * stride_, top_, row);
    }

private:
    std::uint8_t* top_ = nullptr;
    std::ptrdiff_t stride_ = 0;
    int bits_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace pvw
