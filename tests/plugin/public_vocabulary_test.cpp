// The public header's words are the ones the plug-in's own tables hold: a word added to one
// and not the other is caught here.
#include "plugin/settings/vocabulary.h"

#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Words = std::set<std::wstring>;

template <class Table> Words KeysOf(const Table& table) {
    Words keys;
    for (const auto& entry : table)
        keys.insert(entry.first);
    return keys;
}

TEST(PublicVocabulary, ColoursAndDensitiesAreTheTablesWords) {
    EXPECT_EQ(KeysOf(pvw::vocab::kColours),
              (Words{PVW_COLOR_BLACK, PVW_COLOR_CYAN, PVW_COLOR_MAGENTA}));
    EXPECT_EQ(KeysOf(pvw::vocab::kDensities),
              (Words{PVW_DENSITY_VERYLIGHT, PVW_DENSITY_LIGHT, PVW_DENSITY_MIDDLE, PVW_DENSITY_DARK,
                     PVW_DENSITY_VERYDARK}));
}

// Every text type but the user's own has a sample text.
TEST(PublicVocabulary, EveryTextTypeButTheUsersHasASampleText) {
    EXPECT_EQ(KeysOf(pvw::vocab::kSampleTexts),
              (Words{PVW_TEXTTYPE_LOGINNAME, PVW_TEXTTYPE_PRINTJOBNAME, PVW_TEXTTYPE_PRINTJOBTIME,
                     PVW_TEXTTYPE_LOGINNAME_PRINTJOBNAME, PVW_TEXTTYPE_LOGINNAME_PRINTJOBTIME,
                     PVW_TEXTTYPE_PRINTJOBNAME_PRINTJOBTIME,
                     PVW_TEXTTYPE_LOGINNAME_PRINTJOBNAME_PRINTJOBTIME}));
    EXPECT_EQ(pvw::vocab::kSampleTexts.count(PVW_TEXTTYPE_USERDEFINED), 0u);
}

// Each host key is the prefix and the renderer key it is renamed to; the angle has a rule
// of its own and is not in the table.
TEST(PublicVocabulary, HostKeysArePrefixAndRendererKey) {
    const std::pair<const wchar_t*, const wchar_t*> renamed[] = {
        {PVW_HOST_KEY_TEXT, PVW_KEY_TEXT},
        {PVW_HOST_KEY_TEXTTYPE, PVW_KEY_TEXTTYPE},
        {PVW_HOST_KEY_SIZE, PVW_KEY_SIZE},
        {PVW_HOST_KEY_POSITION, PVW_KEY_POSITION},
        {PVW_HOST_KEY_REPEAT, PVW_KEY_REPEAT},
        {PVW_HOST_KEY_LINESPACE, PVW_KEY_LINESPACE},
        {PVW_HOST_KEY_PATTERNEFFECTS, PVW_KEY_PATTERNEFFECTS},
    };
    EXPECT_EQ(pvw::vocab::kHostKeys.size(), std::size(renamed));
    for (const auto& [host, renderer] : renamed) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(host)));
        EXPECT_EQ(std::wstring(host), PVW_HOST_KEY_PREFIX + std::wstring(renderer));
        const auto found = pvw::vocab::kHostKeys.find(host);
        ASSERT_NE(found, pvw::vocab::kHostKeys.end());
        EXPECT_EQ(found->second, renderer);
    }
    EXPECT_EQ(std::wstring(PVW_HOST_KEY_ANGLE), PVW_HOST_KEY_PREFIX + std::wstring(PVW_KEY_ANGLE));
    EXPECT_EQ(pvw::vocab::kHostKeys.count(PVW_HOST_KEY_ANGLE), 0u);
}

} // namespace
