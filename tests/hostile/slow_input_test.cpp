// Inputs that made a paint take from seconds to minutes: tiling with many long copies, or
// with a culling margin taken from a requested font far larger than the one realised.
#include "hostile/hang_watch.h"
#include "hostile/host_lists.h"
#include "hostile/host_targets.h"
#include "hostile/hostile_settings.h"
#include "hostile/paint_clock.h"

#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace hostile;

struct SlowInput {
    const char* name;
    Settings settings;
    bool bareTarget; // a DC without a bitmap instead of a 161 x 97 canvas
};

const std::wstring kFiveThousandW(5000, L'W');

void ExpectEachPaintsInTime(const std::vector<SlowInput>& inputs) {
    pvwhost::PluginLibrary library;
    HangWatch watch(kHungSeconds);
    for (const SlowInput& input : inputs) {
        pvwhost::PropertyList list;
        AddSettings(list, input.settings);
        pvwhost::PreviewObject object(library);
        pvwhost::DibCanvas canvas(161, 97);
        const BareMemoryDc bare;
        int result = -1;
        watch.Start(input.name);
        const double seconds = BusySecondsOf([&] {
            result = library.paint(object.get(), list.head(),
                                   input.bareTarget ? bare.dc() : canvas.dc());
        });
        watch.Stop();
        std::printf("%s: %.3f s of processor time\n", input.name, seconds);
        EXPECT_EQ(result, 1) << input.name;
        EXPECT_LT(seconds, kHangBoundSeconds) << input.name;
    }
}

// Were 10 s, 10 s, 42 s and more than a minute.
TEST(SlowInput, TiledInputsThatTookMinutesPaintInTime) {
    ExpectEachPaintsInTime({
        {"5,000 letters in rows at 45 degrees",
         With(kA4, {{PVW_KEY_TEXT, kFiveThousandW},
                    {PVW_KEY_SIZE, L"24"},
                    {PVW_KEY_REPEAT, PVW_REPEAT_ROWS},
                    {PVW_KEY_ANGLE, L"45"}}),
         false},
        {"5,000 letters in rotated rows at 45 degrees",
         With(kA4, {{PVW_KEY_TEXT, kFiveThousandW},
                    {PVW_KEY_SIZE, L"24"},
                    {PVW_KEY_REPEAT, PVW_REPEAT_ROTATED},
                    {PVW_KEY_ANGLE, L"45"}}),
         false},
        // A size beyond int draws with the smallest font: rows one pixel apart.
        {"5,000 letters of the smallest font in rotated rows at 7 degrees",
         With(kA4, {{PVW_HOST_KEY_TEXT, kFiveThousandW},
                    {PVW_KEY_SIZE, L"2147483647"},
                    {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROTATED},
                    {PVW_HOST_KEY_ANGLE, L"7"}}),
         false},
        // One pixel and a negative paper width: a page 40 million pixels wide, and a
        // requested font height of -146 million pixels that is realised a few pixels tall.
        {"a huge requested font on a page 40 million pixels wide",
         {{PVW_KEY_DOCUMENTSIZE_X, L"-99999999999"},
          {PVW_KEY_DOCUMENTSIZE_Y, L"1498"},
          {PVW_HOST_KEY_SIZE, L"-2147483648"},
          {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROWS},
          {PVW_KEY_TEXT, L"username YYYY/MM/DD hh:mm"}},
         true},
    });
}

// In the one-pixel font these texts measure no width, so the tiling puts a copy of 5,000
// glyphs in every pixel column (14 s per paint when each copy was drawn by itself).
TEST(SlowInput, GlyphsWithoutWidthTiledPaintInTime) {
    const Settings paper = {{PVW_KEY_DOCUMENTSIZE_X, L"3942"},
                            {PVW_KEY_DOCUMENTSIZE_Y, L"3177"},
                            {PVW_KEY_LINESPACE, L"16"}};
    std::wstring reversedPairs;
    while (reversedPairs.size() < 5000)
        reversedPairs += L"\xDC00\xD800";
    ExpectEachPaintsInTime({
        {"5,000 combining marks in rows at 30 degrees",
         With(paper, {{PVW_KEY_TEXT, std::wstring(5000, L'\x0301')},
                      {PVW_KEY_REPEAT, PVW_REPEAT_ROWS},
                      {PVW_KEY_ANGLE, L"30"}}),
         false},
        {"a letter and 4,999 combining marks in rows at -149 degrees",
         With(paper, {{PVW_KEY_TEXT, L"a" + std::wstring(4999, L'\x0301')},
                      {PVW_KEY_REPEAT, PVW_REPEAT_ROWS},
                      {PVW_KEY_ANGLE, L"-149"}}),
         false},
        {"2,500 reversed surrogate pairs in rotated rows at 8 degrees",
         With(paper, {{PVW_KEY_TEXT, reversedPairs},
                      {PVW_KEY_REPEAT, PVW_REPEAT_ROTATED},
                      {PVW_KEY_ANGLE, L"8"}}),
         false},
    });
}

// A fresh object's first paint and a second of the list into a 400 x 560 preview, each
// printed and held to the bound; after a first paint past the bound the second is spared.
void ExpectBothPaintsAPreviewInTime(const PluginLibrary& library, HangWatch& watch,
                                    const std::string& name, const PropertyList& list) {
    PreviewObject object(library);
    DibCanvas canvas(400, 560);
    for (const char* paint : {"first", "second"}) {
        int result = -1;
        watch.Start(name);
        const double seconds =
            BusySecondsOf([&] { result = library.paint(object.get(), list.head(), canvas.dc()); });
        watch.Stop();
        std::printf("%s, %s paint: %.3f s of processor time\n", name.c_str(), paint, seconds);
        EXPECT_EQ(result, 1) << name;
        EXPECT_LT(seconds, kHangBoundSeconds) << name;
        if (seconds >= kHangBoundSeconds)
            break;
    }
}

void ExpectEachPaintsAPreviewInTime(const std::vector<std::pair<std::string, Settings>>& inputs) {
    PluginLibrary library;
    HangWatch watch(kHungSeconds);
    for (const auto& [name, settings] : inputs) {
        PropertyList list;
        AddSettings(list, settings);
        ExpectBothPaintsAPreviewInTime(library, watch, name, list);
    }
}

// The A4 page with the text at this size and angle in the layout, by the host's keys.
Settings PageText(const std::wstring& text, const std::wstring& size, const std::wstring& angle,
                  const std::wstring& repeat) {
    return With(kA4, {{PVW_HOST_KEY_TEXT, text},
                      {PVW_HOST_KEY_SIZE, size},
                      {PVW_HOST_KEY_ANGLE, angle},
                      {PVW_HOST_KEY_REPEAT, repeat}});
}

const std::pair<const char*, const wchar_t*> kLayouts[] = {
    {"tiled", L"repeat"}, {"rotated rows", L"repeatandrotatecarriagereturn"}, {"single", L""}};

TEST(SlowInput, LongTextsPaintInTimeInEveryLayout) {
    std::vector<std::pair<std::string, Settings>> inputs;
    for (std::size_t length : {std::size_t{1000}, std::size_t{100000}, std::size_t{1000000}})
        for (const auto& [layout, repeat] : kLayouts)
            inputs.emplace_back(
                std::to_string(length) + " characters, " + layout,
                PageText(Repeated(L"CONFIDENTIAL - DO NOT COPY - ", length), L"24", L"30", repeat));
    const std::wstring arabic = Repeated(L"\x0645\x0631\x062D\x0628\x0627 ", 100000);
    const std::wstring latin = Repeated(L"CONFIDENTIAL - DO NOT COPY - ", 100000);
    inputs.emplace_back("100000 Arabic characters, tiled",
                        PageText(arabic, L"24", L"30", L"repeat"));
    inputs.emplace_back("100000 characters at 1 pt, tiled",
                        PageText(latin, L"1", L"30", L"repeat"));
    inputs.emplace_back("100000 characters with the pattern effect, tiled",
                        With(PageText(latin, L"24", L"30", L"repeat"),
                             {{L"cc_copyguard_patterneffects", L"reversepatterns"}}));
    ExpectEachPaintsAPreviewInTime(inputs);
}

TEST(SlowInput, HugeFontsPaintInTimeInEveryLayout) {
    std::vector<std::pair<std::string, Settings>> inputs;
    int angle = 10;
    for (const wchar_t* size : {L"2000", L"20000", L"100000"})
        for (const auto& [layout, repeat] : kLayouts) {
            // An angle per input, so that none finds the glyphs of another in a cache.
            angle += 11;
            inputs.emplace_back(pvwhost::ToUtf8(size) + " pt, " + layout + " at " +
                                    std::to_string(angle) + " degrees",
                                PageText(L"CONFIDENTIAL", size, std::to_wstring(angle), repeat));
        }
    // A turned glyph of this one crosses the page: rasterised by the system, it kept a 32-bit
    // process for over ten minutes.
    inputs.emplace_back(
        "100000 pt, rotated rows at 100 degrees, line space 12",
        With(PageText(L"CONFIDENTIAL", L"100000", L"100", L"repeatandrotatecarriagereturn"),
             {{L"cc_copyguard_linespace", L"12"}}));
    ExpectEachPaintsAPreviewInTime(inputs);
}

// Long host lists before the settings, as the issue of long lists measured them: a fresh
// object's first paint and a second, into a 400 x 560 preview.
TEST(SlowInput, LongListsPaintInTime) {
    const Settings typical = PageText(L"CONFIDENTIAL", L"24", L"30", L"repeat");
    std::vector<std::wstring> unknown;
    for (int i = 0; i < 1000000; ++i)
        unknown.push_back(L"vendor_setting_" + std::to_wstring(i));
    const std::vector<std::wstring> vocabulary = {L"text",
                                                  L"font",
                                                  L"fontstyle",
                                                  L"size",
                                                  L"color",
                                                  L"outline",
                                                  L"angle",
                                                  L"density",
                                                  L"position",
                                                  L"repeat",
                                                  L"linespace",
                                                  L"reversepatterns",
                                                  L"texttype",
                                                  L"patterneffects",
                                                  L"documentsize_x",
                                                  L"documentsize_y",
                                                  L"orientation",
                                                  L"cc_copyguard_text",
                                                  L"cc_copyguard_size",
                                                  L"cc_copyguard_angle",
                                                  L"printsize_x"};
    const std::wstring value = L"1000";
    struct LongList {
        const char* name;
        const std::vector<std::wstring>* keys; // taken in turn
        std::size_t nodes;
    };
    const std::vector<std::wstring> text = {L"cc_copyguard_text"};
    const LongList lists[] = {
        {"1,000,000 unknown keys before the settings", &unknown, 1000000},
        {"200,000 nodes of the text key before the settings", &text, 200000},
        {"1,000,000 nodes of the vocabulary's keys before the settings", &vocabulary, 1000000}};
    PluginLibrary library;
    HangWatch watch(kHungSeconds);
    for (const LongList& l : lists) {
        PropertyList list;
        AddLongRun(list, *l.keys, l.nodes, value);
        AddSettings(list, typical);
        ExpectBothPaintsAPreviewInTime(library, watch, l.name, list);
    }
}

// Copies of a 1 pt text with no line space, hundreds of thousands to a page, drawn copy by
// copy took 5 to 11 s a paint on every bitmap format but 32 bits a pixel. The figures are
// printed; the speed itself is the benchmark's (its hostile rows per format).
TEST(SlowInput, TheDensestTilingsEndOnEveryTargetFormat) {
    pvwhost::PluginLibrary library;
    HangWatch watch(kHungSeconds);
    const std::pair<const wchar_t*, const wchar_t*> tilings[] = {
        {PVW_KEY_REPEAT, L"0"}, {L"repeatandrotatecarriagereturn", L"90"}};
    for (const TargetFormat& format : HostTargetFormats())
        for (const auto& [repeat, angle] : tilings) {
            const pvwhost::PropertyList list{
                {PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                {PVW_HOST_KEY_TEXT, L"W"},         {PVW_HOST_KEY_SIZE, L"1"},
                {PVW_HOST_KEY_LINESPACE, L"0"},    {PVW_HOST_KEY_REPEAT, repeat},
                {PVW_HOST_KEY_ANGLE, angle}};
            pvwhost::PreviewObject object(library);
            FormatCanvas canvas(format.bitmap, 800, 1100);
            ASSERT_TRUE(canvas.ok()) << format.name;
            const std::string name = std::string(format.name) + ", " + pvwhost::ToUtf8(repeat) +
                                     " at " + pvwhost::ToUtf8(angle);
            int result = -1;
            watch.Start(name);
            const double seconds = BusySecondsOf(
                [&] { result = library.paint(object.get(), list.head(), canvas.dc()); });
            watch.Stop();
            std::printf("%s: %.3f s of processor time\n", name.c_str(), seconds);
            EXPECT_EQ(result, 1) << name;
        }
}

} // namespace
