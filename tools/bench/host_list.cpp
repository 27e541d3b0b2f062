/*
 * Builds the settings list of a benchmark case and reads such a list back into a case. The
 * constructor puts the extra nodes of the chosen list shape in front of the real settings, so that
 * a reader has to walk past them. ReadListedSettings makes one walk in which the first usable node
 * of a key wins, which is what lets the extra text nodes change nothing.
 */
#include "host_list.h"

#include <cstdlib>
#include <cwchar>

namespace pvwbench {

HostList::HostList(const BenchCase& c) : later_(L"LATER") {
    if (c.list == ListShape::UnknownKeysFirst) {
        keys_.reserve(c.listNodes);
        // All keys are made before the first pointer is taken: a vector that grows moves its
        // strings, and the characters of short ones move with them. With listNodes at 3 the list
        // starts with vendor_key_0 to vendor_key_2.
        for (std::size_t i = 0; i < c.listNodes; ++i)
            keys_.push_back(L"vendor_key_" + std::to_wstring(i));
        for (const std::wstring& key : keys_)
            list_.AddRaw(key.c_str(), later_.c_str());
    } else if (c.list == ListShape::TextNodesFirst && c.listNodes > 0) {
        // The first of them is the text shown; the later ones must change nothing.
        list_.Add(L"cc_copyguard_text", c.text);
        // With listNodes at 3 this adds two nodes after the real text, both pointing at later_.
        while (list_.size() < c.listNodes)
            list_.AddRaw(L"cc_copyguard_text", later_.c_str());
    }
    for (const auto& [key, value] : HostSettings(c))
        list_.Add(key, value);
}

BenchCase ReadListedSettings(const PropertyNode* list, const BenchCase& shape) {
    BenchCase c = shape;
    // Every setting read below is cleared, so a key missing from the list gives empty text, 0,
    // Single or no effect and not the value in shape.
    c.text.clear();
    c.size = c.angle = c.lineSpace = c.documentX = c.documentY = 0;
    c.layout = Layout::Single;
    c.patternEffect = false;
    // The order must match kKeys, because the index found there is used as the Key. Count, being
    // last, gives the size of both arrays.
    enum Key { Text, Size, Angle, LineSpace, Repeat, Effects, DocumentX, DocumentY, Count };
    static const wchar_t* const kKeys[Count] = {
        L"cc_copyguard_text",      L"cc_copyguard_size",   L"cc_copyguard_angle",
        L"cc_copyguard_linespace", L"cc_copyguard_repeat", L"cc_copyguard_patterneffects",
        L"documentsize_x",         L"documentsize_y"};
    bool seen[Count] = {};
    for (const PropertyNode* node = list; node != nullptr; node = node->next) {
        // Such a node does not mark its key as seen, so a later node with a value still counts.
        if (node->key == nullptr || node->value == nullptr)
            continue;
        int k = 0;
        while (k < Count && std::wcscmp(node->key, kKeys[k]) != 0)
            ++k;
        // Unknown keys end the search at k == Count; testing that first keeps seen from being read
        // past its end.
        if (k == Count || seen[k])
            continue;
        seen[k] = true;
        const wchar_t* value = node->value;
        switch (k) {
        case Text:
            c.text = value;
            break;
        case Size:
            // wcstol stops at the first character that is no digit and gives 0 if there is no
            // number: "12pt" reads as 12.
            c.size = static_cast<int>(std::wcstol(value, nullptr, 10));
            break;
        case Angle:
            c.angle = static_cast<int>(std::wcstol(value, nullptr, 10));
            break;
        case LineSpace:
            c.lineSpace = static_cast<int>(std::wcstol(value, nullptr, 10));
            break;
        case Repeat:
            // Exact comparison; any other value falls back to Single.
            c.layout = std::wcscmp(value, L"repeat") == 0 ? Layout::Repeat
                       : std::wcscmp(value, L"repeatandrotatecarriagereturn") == 0
                           ? Layout::RepeatRotated
                           : Layout::Single;
            break;
        case Effects:
            c.patternEffect = std::wcscmp(value, L"reversepatterns") == 0;
            break;
        case DocumentX:
            c.documentX = static_cast<int>(std::wcstol(value, nullptr, 10));
            break;
        case DocumentY:
            c.documentY = static_cast<int>(std::wcstol(value, nullptr, 10));
            break;
        }
    }
    return c;
}

} // namespace pvwbench
