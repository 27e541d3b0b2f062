// Long host lists: keys that look like the known ones, a key sent hundreds of thousands of
// times, a million keys that change nothing. Only the first node of a key that can change
// the picture counts, and the walk stays within the hang bound.
#include "hostile/host_lists.h"
#include "hostile/paint_clock.h"
#include "plugin/settings/vocabulary.h"

#include "pvw_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <string>
#include <vector>

namespace {

using namespace hostile;
namespace vocab = pvw::vocab;

const Settings kPage = {{L"documentsize_x", L"2100"},
                        {L"documentsize_y", L"2970"},
                        {L"size", L"200"},
                        {L"text", L"Page"}};

// A picture key, what its first node sends, what its later nodes send (both show), and what
// else the page needs for the key to show at all.
struct KeyCase {
    const wchar_t* key;
    const wchar_t* first;
    const wchar_t* later;
    Settings needs;
};

const Settings kRows = {{L"repeat", L"repeat"}};

const std::vector<KeyCase>& KeyCases() {
    static const std::vector<KeyCase> cases = {
        {vocab::kAngle, L"90", L"45", {}},
        {vocab::kHostAngle, L"90", L"45", {}},
        {vocab::kHostLineSpace, L"60", L"0", kRows},
        {vocab::kHostPatternEffects, L"reversepatterns", L"normal", {}},
        {vocab::kHostPosition, L"topleft", L"bottomright", {}},
        {vocab::kHostRepeat, L"repeat", L"repeatandrotatecarriagereturn", {}},
        {vocab::kHostSize, L"400", L"100", {}},
        {vocab::kHostText, L"First", L"Later", {}},
        {vocab::kHostTextType, L"printjobname", L"loginname", {}},
        {vocab::kColor, L"cyan", L"magenta", {}},
        {vocab::kDensity, L"verylight", L"middle", {}},
        {vocab::kDocumentSizeX, L"1000", L"4000", {}},
        {vocab::kDocumentSizeY, L"1000", L"4000", {}},
        {vocab::kFont, L"Liberation Mono", L"Liberation Serif", {}},
        {vocab::kFontStyle, L"bold", L"italic", {}},
        {vocab::kLineSpace, L"60", L"0", kRows},
        {vocab::kOrientation, L"landscape", L"portrait", {}},
        {vocab::kOutline, L"on", L"off", {}},
        {vocab::kPatternEffects, L"reversepatterns", L"normal", {}},
        {vocab::kPosition, L"topleft", L"bottomright", {}},
        {vocab::kRepeat, L"repeat", L"repeatandrotatecarriagereturn", {}},
        {vocab::kReversePatterns, L"on", L"off", {}},
        {vocab::kSize, L"400", L"100", {}},
        {vocab::kText, L"First", L"Later", {}},
        {vocab::kTextType, L"printjobname", L"loginname", {}},
    };
    return cases;
}

bool IsPictureKey(const std::wstring& key) {
    return std::any_of(vocab::kPictureKeys.begin(), vocab::kPictureKeys.end(),
                       [&](const wchar_t* known) { return key == known; });
}

// Keys one step away from a known key: shorter, longer, in another letter case.
std::vector<std::wstring> LookAlikes(const std::wstring& key) {
    std::wstring upper = key, capital = key, last = key;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    capital[0] = static_cast<wchar_t>(std::towupper(capital[0]));
    last.back() = static_cast<wchar_t>(std::towupper(last.back()));
    std::vector<std::wstring> all = {key.substr(0, key.size() - 1),
                                     key.substr(0, 1),
                                     key + L"x",
                                     key + L"_",
                                     key + L" ",
                                     L" " + key,
                                     key + std::wstring(5000, L's'),
                                     upper,
                                     capital,
                                     last};
    all.erase(std::remove_if(all.begin(), all.end(), IsPictureKey), all.end());
    return all;
}

// The settings, with every look-alike key before and after them under `value`.
void AddAmongLookAlikes(PropertyList& list, const std::vector<std::wstring>& alikes,
                        const std::wstring& value, const Settings& settings) {
    for (const std::wstring& alike : alikes)
        list.Add(alike, value);
    for (const auto& [name, setting] : settings)
        list.Add(name, setting);
    for (const std::wstring& alike : alikes)
        list.Add(alike, value);
}

class LongLists : public testing::Test {
protected:
    // The picture a fresh object paints for a short, well-formed list of these settings.
    std::vector<std::uint32_t> Reference(const Settings& settings) {
        PropertyList list;
        AddSettings(list, settings);
        return Painted(list.head());
    }

    // Paints the list with a fresh object, within the hang bound.
    std::vector<std::uint32_t> Painted(const PropertyNode* list) {
        return FreshPicture(library, list, kWidth, kHeight);
    }

    static constexpr int kWidth = 120, kHeight = 90;
    PluginLibrary library;
};

TEST_F(LongLists, LookAlikeKeysChangeNothingWhileTheKeyTheyResembleDoes) {
    for (const KeyCase& k : KeyCases()) {
        const std::wstring key = k.key;
        const Settings page = With(k.needs, kPage);
        const Settings meant = With({{key, k.first}}, page);
        const std::vector<std::uint32_t> unchanged = Reference(page);
        const std::vector<std::uint32_t> changed = Reference(meant);
        ASSERT_TRUE(changed != unchanged) << pvwhost::ToUtf8(key) << " shows nothing here";

        const std::vector<std::wstring> alikes = LookAlikes(key);
        // Look-alikes before and after the settings, with the value that changes the picture.
        PropertyList lookAlikes;
        AddAmongLookAlikes(lookAlikes, alikes, k.first, page);
        EXPECT_TRUE(Painted(lookAlikes.head()) == unchanged) << pvwhost::ToUtf8(key);

        // The same with the key itself among them.
        PropertyList withKey;
        AddAmongLookAlikes(withKey, alikes, k.later, meant);
        EXPECT_TRUE(Painted(withKey.head()) == changed) << pvwhost::ToUtf8(key);
    }
}

TEST_F(LongLists, TwoHundredThousandNodesOfAKeyKeepTheFirst) {
    constexpr std::size_t kNodes = 200000;
    for (const KeyCase& k : KeyCases()) {
        const std::wstring key = k.key;
        const std::vector<std::wstring> keys = {key};
        const Settings page = With(k.needs, kPage);
        const std::wstring first = k.first, later = k.later;
        PropertyList list;
        list.AddRaw(key.c_str(), first.c_str());
        AddLongRun(list, keys, kNodes - 1, later);
        AddSettings(list, page);
        const std::vector<std::uint32_t> picture = Painted(list.head());
        EXPECT_TRUE(picture == Reference(With({{key, first}}, page))) << pvwhost::ToUtf8(key);
        EXPECT_TRUE(picture != Reference(With({{key, later}}, page))) << pvwhost::ToUtf8(key);
    }
}

TEST_F(LongLists, AMillionUnknownKeysBeforeAndAmongTheSettings) {
    constexpr std::size_t kKeys = 1000000;
    std::vector<std::wstring> keys;
    keys.reserve(kKeys);
    for (std::size_t i = 0; i < kKeys; ++i)
        keys.push_back(L"key_" + std::to_wstring(i));
    const std::wstring value = L"1000";
    const Settings shown = With({{L"cc_copyguard_text", L"Shown"}}, kPage);
    PropertyList list;
    for (std::size_t i = 0; i < kKeys; ++i) {
        list.AddRaw(keys[i].c_str(), value.c_str());
        if (i % (kKeys / shown.size()) == kKeys / shown.size() - 1)
            list.Add(shown[i / (kKeys / shown.size())].first,
                     shown[i / (kKeys / shown.size())].second);
    }
    ASSERT_EQ(list.size(), kKeys + shown.size());
    EXPECT_TRUE(Painted(list.head()) == Reference(shown));

    // Keys only: nothing changes the picture, and the defaults are painted.
    PropertyList unknownOnly;
    AddLongRun(unknownOnly, keys, kKeys, value);
    EXPECT_TRUE(Painted(unknownOnly.head()) == Reference({{L"no_such_key", L"x"}}));
}

} // namespace
