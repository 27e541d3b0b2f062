#pragma once
// A slot for each of the 65,536 glyph indices a font can have: where what is learnt of a
// run's distinct glyphs is found again, so that each is asked about once.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace pvw {

class GlyphSlots {
public:
    static constexpr std::int32_t kNone = -1;

    // Empty until reset: a table costs 256 KiB.
    GlyphSlots() = default;
    // Every glyph without a slot.
    void Reset() { slots_.assign(0x10000, kNone); }

    std::int32_t& operator[](WORD glyph) noexcept { return slots_[glyph]; }
    std::int32_t operator[](WORD glyph) const noexcept { return slots_[glyph]; }

private:
    std::vector<std::int32_t> slots_;
};

} // namespace pvw
