#include "plugin/settings/property_map.h"

#include "plugin/settings/vocabulary.h"
#include "pvw.h"

#include <bitset>
#include <new>
#include <stdexcept>

namespace pvw {

bool CodeUnitLess::operator()(const std::wstring& a, const std::wstring& b) const noexcept {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto ua = static_cast<unsigned short>(a[i]);
        const auto ub = static_cast<unsigned short>(b[i]);
        if (ua != ub)
            return ua < ub;
    }
    return a.size() < b.size();
}

namespace {

// Our own length count keeps a fault on a bad host pointer inside this module, where it
// unwinds as an exception.
std::wstring CopyHostString(const wchar_t* text) {
    std::size_t length = 0;
    while (text[length] != L'\0')
        ++length;
    return std::wstring(text, length);
}

} // namespace

HostSettings BuildPropertyMap(const PropertyNode* list) {
    HostSettings settings;
    // A key already taken is known by its slot: its later nodes are not read any further.
    std::bitset<vocab::kPictureKeys.size()> taken;
    // Brent's cycle check: a node seen again ends the walk instead of looping for ever.
    const PropertyNode* mark = list;
    std::size_t power = 1;
    std::size_t steps = 0;
    try {
        for (const PropertyNode* node = list; node != nullptr; node = node->next) {
            if (node->key != nullptr && node->value != nullptr) {
                const int slot = vocab::FindPictureKey(node->key);
                if (slot >= 0 && !taken[static_cast<std::size_t>(slot)]) {
                    settings.map.emplace(vocab::kPictureKeys[static_cast<std::size_t>(slot)],
                                         CopyHostString(node->value));
                    taken.set(static_cast<std::size_t>(slot));
                }
                settings.listed = true;
            }
            if (node->next == mark)
                break;
            if (++steps == power) {
                mark = node->next;
                power *= 2;
                steps = 0;
            }
        }
    } catch (const std::bad_alloc&) {
        // Keep the entries made before memory ran out.
    } catch (const std::length_error&) {
        // A string longer than a string can be is memory running out too.
    }
    return settings;
}

} // namespace pvw
