/*
 * Walks one function's exception table from its header to its call-site records, looking for the
 * range that holds a given call. CoversCall keeps a single cursor, and ReadEncoded moves it past
 * each value, so the fields must be read in the order they are stored, even those whose values go
 * unused. An encoding that ReadEncoded cannot size ends the walk with false.
 */
#include "plugin/containment/exception_table.h"

namespace pvw::fault {

namespace {

// The DWARF pointer encodings that exception tables use.
constexpr std::uint8_t kEncodingOmit = 0xFF;
constexpr std::uint8_t kEncodingFormat = 0x0F;
constexpr std::uint8_t kEncodingAbsolute = 0x00;
constexpr std::uint8_t kEncodingUleb128 = 0x01;
constexpr std::uint8_t kEncodingUdata2 = 0x02;
constexpr std::uint8_t kEncodingUdata4 = 0x03;
constexpr std::uint8_t kEncodingUdata8 = 0x04;
constexpr std::uint8_t kEncodingSdata2 = 0x0A;
constexpr std::uint8_t kEncodingSdata4 = 0x0B;
constexpr std::uint8_t kEncodingSdata8 = 0x0C;

// Reads one value of a call-site table; false for an encoding tables here never use.
bool ReadEncoded(const std::uint8_t*& at, std::uint8_t encoding, std::uint64_t& value) noexcept {
    // Copied bytewise because table values need not be aligned.
    auto take = [&at](auto sample) {
        decltype(sample) read;
        __builtin_memcpy(&read, at, sizeof read);
        at += sizeof read;
        return read;
    };
    // Only the low four bits give the stored size; the upper bits are ignored, so the value comes
    // back raw, with no base added.
    switch (encoding & kEncodingFormat) {
    case kEncodingUleb128: {
        value = 0;
        unsigned shift = 0;
        std::uint8_t byte = 0;
        do {
            byte = *at++;
            // Shifting by 64 or more is undefined, yet the extra bytes must still be consumed.
            // Bytes 0x90 0x01 give 0x10 + (1 << 7) = 144.
            if (shift < 64)
                value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            shift += 7;
        } while ((byte & 0x80) != 0);
        return true;
    }
    case kEncodingAbsolute:
    case kEncodingUdata8:
    case kEncodingSdata8:
        value = take(std::uint64_t{});
        return true;
    case kEncodingUdata2:
        value = take(std::uint16_t{});
        return true;
    case kEncodingSdata2:
        value = static_cast<std::uint64_t>(static_cast<std::int64_t>(take(std::int16_t{})));
        return true;
    case kEncodingUdata4:
        value = take(std::uint32_t{});
        return true;
    case kEncodingSdata4:
        value = static_cast<std::uint64_t>(static_cast<std::int64_t>(take(std::int32_t{})));
        return true;
    default:
        return false;
    }
}

} // namespace

bool CoversCall(const std::uint8_t* table, std::uintptr_t functionStart,
                std::uintptr_t call) noexcept {
    const std::uint8_t* at = table;
    std::uint64_t ignored = 0;
    const std::uint8_t landingPadBaseEncoding = *at++;
    if (landingPadBaseEncoding != kEncodingOmit &&
        !ReadEncoded(at, landingPadBaseEncoding, ignored))
        return false;
    const std::uint8_t typeEncoding = *at++;
    if (typeEncoding != kEncodingOmit && !ReadEncoded(at, kEncodingUleb128, ignored))
        return false;
    const std::uint8_t callSiteEncoding = *at++;
    std::uint64_t tableLength = 0;
    if (!ReadEncoded(at, kEncodingUleb128, tableLength))
        return false;
    // Valid only here, with the cursor just past the length and on the first record.
    const std::uint8_t* const end = at + tableLength;
    const std::uint64_t offset = call - functionStart;
    while (at < end) {
        std::uint64_t start = 0, length = 0, landingPad = 0, action = 0;
        // A record whose landing pad is zero still counts as covering its range.
        if (!ReadEncoded(at, callSiteEncoding, start) ||
            !ReadEncoded(at, callSiteEncoding, length) ||
            !ReadEncoded(at, callSiteEncoding, landingPad) ||
            !ReadEncoded(at, kEncodingUleb128, action))
            return false;
        // The end is exclusive: start 0x10 with length 4 covers offsets 0x10 to 0x13.
        if (offset >= start && offset < start + length)
            return true;
    }
    return false;
}

} // namespace pvw::fault
