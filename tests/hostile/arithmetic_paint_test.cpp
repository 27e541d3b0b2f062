// Numbers at and beyond the limits of the arithmetic, through the real plug-in. Where a
// result can't be expressed the preview shows the neutral result its step already gives
// for a failure: no page, no size, no angle, no tiling.
#include "hostile/host_lists.h"
#include "hostile/host_targets.h"
#include "hostile/paint_clock.h"

#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace hostile;

class Arithmetic : public testing::Test {
protected:
    // A fresh object's picture of the settings, painted within the hang bound.
    std::vector<std::uint32_t> Picture(const Settings& settings) {
        PropertyList list;
        AddSettings(list, settings);
        return FreshPicture(library, list.head(), 200, 150);
    }

    struct Same {
        Settings given;
        Settings neutral; // paints the same picture
    };

    void ExpectSamePictures(const std::vector<Same>& cases) {
        for (const Same& c : cases) {
            std::string shown;
            for (const auto& [key, value] : c.given)
                shown += pvwhost::ToUtf8(key + L"=" + value + L" ");
            EXPECT_EQ(Picture(c.given), Picture(c.neutral)) << shown;
        }
    }

    PluginLibrary library;
};

TEST_F(Arithmetic, AThirtyThousandPixelTargetPlacesThePageByTheFormula) {
    MonochromeCanvas target(30000, 30000);
    ASSERT_TRUE(target.ok());
    PreviewObject object(library);
    PropertyList list{{PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                      {PVW_KEY_TEXT, L"Secret"},         {PVW_KEY_SIZE, L"24"},
                      {PVW_KEY_REPEAT, PVW_REPEAT_ROWS}, {PVW_KEY_ANGLE, L"30"}};
    int result = -1;
    const double seconds =
        BusySecondsOf([&] { result = library.paint(object.get(), list.head(), target.dc()); });
    EXPECT_EQ(result, 1);
    // 900 million pixels are copied and drawn: a bound of its own.
    EXPECT_LT(seconds, 10.0);
    // 827 x 1169 on 30000 x 30000: (4398, 10) to (25601, 29980), with the shadow two pixels
    // beyond the right and bottom edges.
    EXPECT_FALSE(target.IsBackground(4398, 15000));
    EXPECT_TRUE(target.IsBackground(4397, 15000));
    EXPECT_FALSE(target.IsBackground(25600, 15000));
    EXPECT_TRUE(target.IsBackground(25603, 15000));
    EXPECT_FALSE(target.IsBackground(15000, 10));
    EXPECT_TRUE(target.IsBackground(15000, 9));
    EXPECT_FALSE(target.IsBackground(15000, 29979));
    EXPECT_TRUE(target.IsBackground(15000, 29982));
}

TEST_F(Arithmetic, DocumentSizesNearTheIntLimits) {
    ExpectSamePictures({
        // 845466003 x 845466003 is square: the page of any square document.
        {{{PVW_KEY_DOCUMENTSIZE_X, L"2147483647"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2147483647"}},
         {{PVW_KEY_DOCUMENTSIZE_X, L"1000"}, {PVW_KEY_DOCUMENTSIZE_Y, L"1000"}}},
        // Beyond int both read as -2147483648: a square again.
        {{{PVW_KEY_DOCUMENTSIZE_X, L"1e308"}, {PVW_KEY_DOCUMENTSIZE_Y, L"99999999999"}},
         {{PVW_KEY_DOCUMENTSIZE_X, L"1000"}, {PVW_KEY_DOCUMENTSIZE_Y, L"1000"}}},
        // One tenth of a millimetre is no hundredth of an inch: no page.
        {{{PVW_KEY_DOCUMENTSIZE_X, L"2147483647"}, {PVW_KEY_DOCUMENTSIZE_Y, L"1"}}, {{L"", L""}}},
        // A negative height mirrors the page as a small one does.
        {{{PVW_KEY_DOCUMENTSIZE_X, L"2147483647"}, {PVW_KEY_DOCUMENTSIZE_Y, L"-2147483647"}},
         {{PVW_KEY_DOCUMENTSIZE_X, L"1000"}, {PVW_KEY_DOCUMENTSIZE_Y, L"-1000"}}},
    });
    // An inverted page hundreds of millions of pixels wide: drawn as GDI clips it.
    Picture(With(
        {{PVW_KEY_DOCUMENTSIZE_X, L"99999999999"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"}},
        {{PVW_KEY_TEXT, L"Secret"}, {PVW_KEY_SIZE, L"40"}, {PVW_KEY_REVERSEPATTERNS, PVW_ON}}));
}

TEST_F(Arithmetic, TextSizesOfTwoBillionPointsDrawAsAMissingSize) {
    const Settings single = With(kA4, {{PVW_KEY_TEXT, L"Secret"}});
    const Settings rows = With(single, {{PVW_KEY_REPEAT, PVW_REPEAT_ROWS}, {PVW_KEY_ANGLE, L"30"}});
    const Settings rotated =
        With(single, {{PVW_KEY_REPEAT, PVW_REPEAT_ROTATED}, {PVW_KEY_ANGLE, L"30"}});
    ExpectSamePictures({
        {With(single, {{PVW_KEY_SIZE, L"2000000000"}}), With(single, {{PVW_KEY_SIZE, L"0"}})},
        {With(single, {{PVW_KEY_SIZE, L"-2000000000"}}), With(single, {{PVW_KEY_SIZE, L"0"}})},
        {With(single, {{PVW_HOST_KEY_SIZE, L"2147483647"}}), single},
        {With(rows, {{PVW_KEY_SIZE, L"2000000000"}}), rows},
        {With(rotated, {{PVW_KEY_SIZE, L"1e308"}}), rotated},
    });
}

TEST_F(Arithmetic, LineSpacesBeyondIntOrAPageUnderAnInchHigh) {
    // One whole inch of paper height on a page 120 pixels high: a gap of two billion
    // points is beyond int.
    const Settings inchHigh = {{PVW_KEY_DOCUMENTSIZE_X, L"100"},
                               {PVW_KEY_DOCUMENTSIZE_Y, L"254"},
                               {PVW_KEY_SIZE, L"10"},
                               {PVW_KEY_REPEAT, PVW_REPEAT_ROWS}};
    // Under one whole inch the scale divides by zero: the gap is 0.
    const Settings underAnInch = {{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
                                  {PVW_KEY_DOCUMENTSIZE_Y, L"200"},
                                  {PVW_KEY_SIZE, L"100"},
                                  {PVW_KEY_REPEAT, PVW_REPEAT_ROWS},
                                  {PVW_KEY_TEXT, L"Secret"}};
    ExpectSamePictures({
        {With(inchHigh, {{PVW_KEY_TEXT, L"Secret"}, {PVW_KEY_LINESPACE, L"2000000000"}}),
         With(inchHigh, {{PVW_KEY_TEXT, L""}})},
        {With(inchHigh, {{PVW_KEY_TEXT, L"Secret"}, {PVW_HOST_KEY_LINESPACE, L"-2000000000"}}),
         With(inchHigh, {{PVW_KEY_TEXT, L""}})},
        {With(underAnInch, {{PVW_KEY_LINESPACE, L"36"}}),
         With(underAnInch, {{PVW_KEY_LINESPACE, L"0"}})},
    });
    EXPECT_NE(Picture(With(inchHigh, {{PVW_KEY_TEXT, L"Secret"}, {PVW_KEY_LINESPACE, L"36"}})),
              Picture(With(inchHigh, {{PVW_KEY_TEXT, L""}})));
}

TEST_F(Arithmetic, AnglesFarOutsideTheCircle) {
    const Settings page = With(kA4, {{PVW_KEY_SIZE, L"60"}});
    const Settings single = With(page, {{PVW_KEY_TEXT, L"Secret"}});
    // The host's angle must lie in 0 to 359; anything else gives no angle at all.
    std::vector<Same> cases;
    for (const wchar_t* angle :
         {L"100000", L"-2147483648", L"1e308", L"99999999999", L"360", L"-1", L"-0,6"})
        cases.push_back({With(single, {{PVW_HOST_KEY_ANGLE, angle}}), single});
    // The renderer's own key takes any number. Rows at an angle whose cosine is (almost) 0
    // but which is not exactly 90 or -90 would step beyond int from row to row: no tiling.
    for (const wchar_t* repeat : {PVW_KEY_REPEAT, PVW_REPEAT_ROTATED})
        for (const wchar_t* angle : {L"270", L"-270", L"450"})
            cases.push_back({With(single, {{PVW_KEY_REPEAT, repeat}, {PVW_KEY_ANGLE, angle}}),
                             With(page, {{PVW_KEY_REPEAT, repeat}, {PVW_KEY_TEXT, L""}})});
    ExpectSamePictures(cases);
    ASSERT_NE(Picture(With(single, {{PVW_HOST_KEY_ANGLE, L"45"}})), Picture(single));

    for (const wchar_t* repeat : {L"", L"repeat", L"repeatandrotatecarriagereturn"})
        for (const wchar_t* angle : {L"100000", L"-100000", L"2147483647", L"-2147483648",
                                     L"214748365", L"1e308", L"nan", L"inf"})
            Picture(With(single, {{PVW_KEY_REPEAT, repeat}, {PVW_KEY_ANGLE, angle}}));
}

} // namespace
