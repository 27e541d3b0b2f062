/*
 * Checks how the renderer turns its colour, density and effect settings into a text colour and
 * into one yes-or-no answer on pattern effects. Both tests walk a table, hand each row to one
 * shared renderer through SetProperties and then query it, without painting first. Because the
 * renderer is shared, a row is right only if SetProperties drops the values of the row before.
 */
#include "pvw_settings.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

namespace {

struct ColourCase {
    const wchar_t* colour;
    const wchar_t* density;
    COLORREF expected;
};

// From verylight to verydark, a channel that is 0 in the pure colour falls 200, 150, 100, 50, 0,
// while a full one climbs from 250 to 254. Black at verydark is the exception with 1 per channel,
// which keeps it apart from the plain 0 that an unknown word gives.
TEST(GetTextColor, BlendsEveryColourAndDensityTowardNearWhite) {
    const ColourCase cases[] = {
        {L"black", L"verylight", RGB(200, 200, 200)},
        {L"black", L"light", RGB(150, 150, 150)},
        {L"black", L"middle", RGB(100, 100, 100)},
        {L"black", L"dark", RGB(50, 50, 50)},
        {L"black", L"verydark", RGB(1, 1, 1)},
        {L"cyan", L"verylight", RGB(200, 250, 250)},
        {L"cyan", L"light", RGB(150, 251, 251)},
        {L"cyan", L"middle", RGB(100, 252, 252)},
        {L"cyan", L"dark", RGB(50, 253, 253)},
        {L"cyan", L"verydark", RGB(0, 254, 254)},
        {L"magenta", L"verylight", RGB(250, 200, 250)},
        {L"magenta", L"light", RGB(251, 150, 251)},
        {L"magenta", L"middle", RGB(252, 100, 252)},
        {L"magenta", L"dark", RGB(253, 50, 253)},
        {L"magenta", L"verydark", RGB(254, 0, 254)},
        // Defaults apply only to an empty setting; an unknown word is black.
        {L"", L"", RGB(1, 1, 1)},
        {L"cyan", L"", RGB(0, 254, 254)},
        {L"", L"middle", RGB(100, 100, 100)},
        {L"Black", L"middle", RGB(0, 0, 0)},
        {L"red", L"verydark", RGB(0, 0, 0)},
        {L"cyan", L"Dark", RGB(0, 0, 0)},
        {L"cyan ", L"dark", RGB(0, 0, 0)},
    };
    TestRenderer renderer;
    for (const ColourCase& c : cases) {
        // An empty column leaves its key out of the map, so those rows test an absent setting, not
        // an empty string.
        pvw::PropertyMap settings;
        if (*c.colour != L'\0')
            settings[PVW_KEY_COLOR] = c.colour;
        if (*c.density != L'\0')
            settings[PVW_KEY_DENSITY] = c.density;
        renderer.SetProperties(settings);
        EXPECT_EQ(renderer.GetTextColor(), c.expected) << c.colour << " " << c.density;
    }
}

struct EffectCase {
    const wchar_t* reverse;
    const wchar_t* outline;
    const wchar_t* effects;
    bool expected;
};

TEST(IsPatternEffect, AnyOfTheFiveWordsTurnsItOn) {
    // Each true row has a single word that can turn the effect on. Matching is exact, so the row
    // with capitals stays false. Here empty columns are sent as empty values.
    const EffectCase cases[] = {
        {L"on", L"", L"", true},
        {L"off", L"on", L"", true},
        {L"off", L"off", L"reversepatterns", true},
        {L"", L"", L"reversepatternsandbackgroundonly", true},
        {L"", L"", L"backgroundonly", true},
        {L"off", L"off", L"normal", false},
        {L"", L"", L"textonly", false},
        {L"On", L"ON", L"BackgroundOnly", false},
        {L"", L"", L"", false},
    };
    TestRenderer renderer;
    for (const EffectCase& c : cases) {
        renderer.SetProperties({{PVW_KEY_REVERSEPATTERNS, c.reverse},
                                {PVW_KEY_OUTLINE, c.outline},
                                {PVW_KEY_PATTERNEFFECTS, c.effects}});
        EXPECT_EQ(renderer.IsPatternEffect(), c.expected)
            << c.reverse << "/" << c.outline << "/" << c.effects;
    }
}

} // namespace
