// What the lists of the settings page offer, and how its controls follow a resize.
#include "demo_choices.h"
#include "dialog_layout.h"
#include "font_faces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using pvwdemo::ChoiceList;

std::vector<std::wstring> ValuesOf(const ChoiceList& list) {
    std::vector<std::wstring> values;
    for (const pvwdemo::Choice& choice : list)
        values.emplace_back(choice.value);
    return values;
}

// Whole vectors are compared, so a missing, additional or misplaced entry fails as well as a
// misspelt one. A new choice in one of these lists has to be entered here at the same position.
TEST(PageLists, OfferTheWholeVocabularyInItsOrder) {
    struct Case {
        const char* list;
        const ChoiceList& choices;
        std::vector<std::wstring> values;
    };
    const Case cases[] = {
        {"text type",
         pvwdemo::kTextTypes,
         {L"userdefined", L"loginname", L"printjobname", L"printjobtime",
          L"loginnameandprintjobname", L"loginnameandprintjobtime", L"printjobnameandprintjobtime",
          L"loginnameandprintjobnameandprintjobtime"}},
        {"style", pvwdemo::kFontStyles, {L"regular", L"bold", L"italic", L"bolditalic"}},
        {"colour", pvwdemo::kColours, {L"black", L"cyan", L"magenta"}},
        {"density", pvwdemo::kDensities, {L"verylight", L"light", L"middle", L"dark", L"verydark"}},
        {"position",
         pvwdemo::kPositions,
         {L"center", L"topleft", L"centertop", L"topright", L"bottomleft", L"centerbottom",
          L"bottomright"}},
        {"repeat", pvwdemo::kRepeatModes, {L"", L"repeat", L"repeatandrotatecarriagereturn"}},
        {"pattern effects",
         pvwdemo::kPatternEffects,
         {L"normal", L"reversepatterns", L"reversepatternsandbackgroundonly", L"textonly",
          L"backgroundonly"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(ValuesOf(c.choices), c.values);
        // insert reports false in second when the label is already in the set. The set is made
        // anew for each list, so two lists may share a label but one list may not repeat it.
        std::set<std::wstring> labels;
        for (const pvwdemo::Choice& choice : c.choices)
            EXPECT_TRUE(labels.insert(choice.label).second) << "label twice: " << choice.label;
    }
}

// The comparison is case-sensitive: magenta is the third colour and gives 2, while Magenta matches
// nothing and gives 0. A result of 0 therefore means either the first entry or no match.
TEST(PageLists, AnUnknownWordSelectsTheFirstEntry) {
    EXPECT_EQ(pvwdemo::IndexOfValue(pvwdemo::kColours, L"magenta"), 2u);
    EXPECT_EQ(pvwdemo::IndexOfValue(pvwdemo::kColours, L"Magenta"), 0u);
    EXPECT_EQ(pvwdemo::IndexOfValue(pvwdemo::kColours, L""), 0u);
}

TEST(PageLists, FacesAreTheInstalledTrueTypeFacesSortedOnceEach) {
    const std::vector<std::wstring> faces = pvwdemo::InstalledTrueTypeFaces();
    ASSERT_FALSE(faces.empty());
    EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));
    // adjacent_find sees only equal neighbours, so it proves that no face occurs twice only
    // because the list is sorted. The order checked above is that of std::wstring's own less-than,
    // not a locale's.
    EXPECT_EQ(std::adjacent_find(faces.begin(), faces.end()), faces.end());
    // Windows lists the vertical-writing variant of a font under the same name with a leading @.
    for (const std::wstring& face : faces)
        EXPECT_NE(face.front(), L'@') << face;
    // fonts-liberation is part of the build machine.
    EXPECT_NE(std::find(faces.begin(), faces.end(), L"Liberation Sans"), faces.end());
}

TEST(PageLayout, ControlsFollowTheEdgesTheyAreAnchoredTo) {
    const RECT start{10, 20, 110, 70};
    struct Case {
        unsigned anchor;
        RECT expected;
    };
    // The window grows by 30 across and 15 down. Following an edge moves both sides of the
    // control, so 10 to 110 becomes 40 to 140; growing moves only the far side, so it becomes 10
    // to 140. The two axes are independent and their flags combine with a bitwise or.
    const Case cases[] = {
        {pvwdemo::kFixed, {10, 20, 110, 70}},
        {pvwdemo::kFollowRight, {40, 20, 140, 70}},
        {pvwdemo::kFollowRight | pvwdemo::kFollowBottom, {40, 35, 140, 85}},
        {pvwdemo::kGrowWidth | pvwdemo::kGrowHeight, {10, 20, 140, 85}},
    };
    for (const Case& c : cases) {
        const RECT moved = pvwdemo::AnchoredRect(start, c.anchor, 30, 15);
        EXPECT_TRUE(EqualRect(&moved, &c.expected)) << "anchor " << c.anchor;
    }
}

} // namespace
