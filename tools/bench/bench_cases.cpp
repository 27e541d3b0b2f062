#include "bench_cases.h"

#include <tuple>

namespace pvwbench {

namespace {

constexpr double kRequiredFloorTarget = 1.05;

std::wstring RepeatedText(std::size_t length) {
    std::wstring text;
    while (text.size() < length)
        text += L"CONFIDENTIAL - DO NOT COPY - ";
    return text.substr(0, length);
}

BenchCase Tiled(const char* name, int width, int height, int size, Layout layout) {
    BenchCase c{name, width, height, 2100, 2970, L"CONFIDENTIAL", size, 30, 12, layout};
    c.targetPerRequired = kRequiredFloorTarget;
    return c;
}

// 1 pt "W" measures 1 x 1 pixels on an A4 page of 800 x 1100: the densest lattice there is.
BenchCase Hostile(const char* name, TargetFormat format) {
    BenchCase c{name, 800, 1100, 2100, 2970, L"W", 1, 30, 0, Layout::RepeatRotated};
    c.format = format;
    c.targetPerRequired = kRequiredFloorTarget;
    c.mustBeatDirect = true;
    return c;
}

// The typical preview, its pattern effect and its other two layouts.
void AddTypicalCases(std::vector<BenchCase>& cases) {
    BenchCase typical = Tiled("typical", 400, 560, 24, Layout::Repeat);
    typical.areaSeries = true;
    typical.copiesSeries = true;
    typical.targetMs = 16;
    typical.targetPerDirect = 1.25;
    cases.push_back(typical);

    BenchCase pattern = typical;
    pattern.name = "pattern";
    pattern.patternEffect = true;
    pattern.areaSeries = pattern.copiesSeries = false;
    pattern.targetMs = 0;
    cases.push_back(pattern);

    BenchCase rotated = Tiled("rotated", 400, 560, 24, Layout::RepeatRotated);
    rotated.targetPerDirect = 1.35;
    cases.push_back(rotated);
    cases.push_back(Tiled("single", 400, 560, 24, Layout::Single));
}

// The same text on previews two and four times as wide and tall.
void AddLargerPreviews(std::vector<BenchCase>& cases) {
    for (const auto& [name, width, height] :
         {std::tuple{"repeat-800", 800, 1120}, std::tuple{"repeat-1600", 1600, 2240}}) {
        BenchCase c = Tiled(name, width, height, 24, Layout::Repeat);
        c.areaSeries = true;
        cases.push_back(c);
    }
    cases.push_back(Tiled("rotated-800", 800, 1120, 24, Layout::RepeatRotated));
    cases.push_back(Tiled("rotated-1600", 1600, 2240, 24, Layout::RepeatRotated));
    cases.push_back(Tiled("single-800", 800, 1120, 24, Layout::Single));
    cases.push_back(Tiled("single-1600", 1600, 2240, 24, Layout::Single));
}

// Copies as the text shrinks, on the typical preview; below 3 pt the font height is the
// same single pixel.
void AddShrinkingText(std::vector<BenchCase>& cases) {
    for (const auto& [name, size] :
         {std::pair{"72pt", 72}, std::pair{"12pt", 12}, std::pair{"6pt", 6}, std::pair{"3pt", 3},
          std::pair{"1pt", 1}}) {
        BenchCase c = Tiled(name, 400, 560, size, Layout::Repeat);
        c.copiesSeries = true;
        cases.push_back(c);
    }
}

// The densest lattice into every kind of target the host can hand over.
void AddHostileCases(std::vector<BenchCase>& cases) {
    for (const auto& [name, format] : {std::pair{"hostile", TargetFormat::Dib32},
                                       std::pair{"hostile-24bpp", TargetFormat::Dib24},
                                       std::pair{"hostile-16bpp", TargetFormat::Dib16},
                                       std::pair{"hostile-8bpp", TargetFormat::Dib8},
                                       std::pair{"hostile-1bpp", TargetFormat::Dib1},
                                       std::pair{"hostile-ddb", TargetFormat::DeviceDependent}})
        cases.push_back(Hostile(name, format));
}

// Text length, tiled from 10 characters, in every layout from 1,000 up: a paint should
// cost what the page shows, so the time goes flat once the text outgrows the page.
void AddTextLengths(std::vector<BenchCase>& cases) {
    struct Length {
        std::size_t chars;
        const char *tiled, *rotated, *single;
    };
    for (const Length& length :
         {Length{10, "text-10", nullptr, nullptr}, Length{100, "text-100", nullptr, nullptr},
          Length{1000, "text-1k", "text-1k-rotated", "text-1k-single"},
          Length{10000, "text-10k", "text-10k-rotated", "text-10k-single"},
          Length{100000, "text-100k", "text-100k-rotated", "text-100k-single"},
          Length{1000000, "text-1m", "text-1m-rotated", "text-1m-single"}}) {
        const std::tuple<const char*, Layout> layouts[] = {{length.tiled, Layout::Repeat},
                                                           {length.rotated, Layout::RepeatRotated},
                                                           {length.single, Layout::Single}};
        for (const auto& [name, layout] : layouts) {
            if (name == nullptr)
                continue;
            BenchCase c = Tiled(name, 400, 560, 24, layout);
            c.text = RepeatedText(length.chars);
            c.targetPerRequired = 0;
            c.textSeries = layout == Layout::Repeat;
            if (length.chars >= 1000)
                c.targetMs = length.chars >= 1000000 ? 250 : 100;
            if (length.chars == 1000 && layout == Layout::Repeat)
                c.targetPerDirect = 0.3;
            cases.push_back(c);
        }
    }
}

// Long host lists before the typical settings: keys the preview does not know, and the
// text key again and again (its first node counts).
void AddLongLists(std::vector<BenchCase>& cases) {
    BenchCase manyKeys = Tiled("list-1m-keys", 400, 560, 24, Layout::Repeat);
    manyKeys.list = ListShape::UnknownKeysFirst;
    manyKeys.listNodes = 1000000;
    manyKeys.targetMs = 250;
    cases.push_back(manyKeys);
    BenchCase textNodes = Tiled("list-200k-text", 400, 560, 24, Layout::Repeat);
    textNodes.list = ListShape::TextNodesFirst;
    textNodes.listNodes = 200000;
    cases.push_back(textNodes);
}

// Glyphs tens of thousands of pixels tall, last: drawn whole, as the floors draw them, a
// 100,000 pt glyph takes Wine's 64-bit rasteriser seconds and gigabytes. Each row has an
// angle of its own, so that none finds the glyphs of another in the system's glyph cache.
void AddHugeFonts(std::vector<BenchCase>& cases) {
    struct HugeFont {
        const char* name;
        int size;
        Layout layout;
        int angle;
    };
    for (const HugeFont& f : {HugeFont{"font-2000pt", 2000, Layout::Repeat, 10},
                              HugeFont{"font-2000pt-rotated", 2000, Layout::RepeatRotated, 20},
                              HugeFont{"font-2000pt-single", 2000, Layout::Single, 40},
                              HugeFont{"font-20000pt", 20000, Layout::Repeat, 50},
                              HugeFont{"font-20000pt-rotated", 20000, Layout::RepeatRotated, 60},
                              HugeFont{"font-20000pt-single", 20000, Layout::Single, 70},
                              HugeFont{"font-100000pt", 100000, Layout::Repeat, 80},
                              HugeFont{"font-100000pt-rotated", 100000, Layout::RepeatRotated, 100},
                              HugeFont{"font-100000pt-single", 100000, Layout::Single, 45}}) {
        BenchCase c = Tiled(f.name, 400, 560, f.size, f.layout);
        c.angle = f.angle;
        c.targetPerRequired = 0;
        c.targetMs = 250;
        // Whether a 32-bit process rasterises such a glyph or gives up at once varies with
        // what it drew before; alone, it can take minutes.
        c.floorsOnlyIn64Bit = f.size >= 100000;
        cases.push_back(c);
    }
}

// In the order they run: the huge fonts last.
std::vector<BenchCase> MakeCases() {
    std::vector<BenchCase> cases;
    AddTypicalCases(cases);
    AddLargerPreviews(cases);
    AddShrinkingText(cases);
    AddHostileCases(cases);
    AddTextLengths(cases);
    AddLongLists(cases);
    AddHugeFonts(cases);
    return cases;
}

} // namespace

const std::vector<BenchCase>& BenchCases() {
    static const std::vector<BenchCase> cases = MakeCases();
    return cases;
}

std::vector<std::pair<std::wstring, std::wstring>> HostSettings(const BenchCase& c) {
    std::vector<std::pair<std::wstring, std::wstring>> settings = {
        {L"documentsize_x", std::to_wstring(c.documentX)},
        {L"documentsize_y", std::to_wstring(c.documentY)},
        {L"cc_copyguard_text", c.text},
        {L"cc_copyguard_size", std::to_wstring(c.size)},
        {L"cc_copyguard_angle", std::to_wstring(c.angle)},
        {L"cc_copyguard_linespace", std::to_wstring(c.lineSpace)},
    };
    if (c.layout == Layout::Repeat)
        settings.emplace_back(L"cc_copyguard_repeat", L"repeat");
    else if (c.layout == Layout::RepeatRotated)
        settings.emplace_back(L"cc_copyguard_repeat", L"repeatandrotatecarriagereturn");
    if (c.patternEffect)
        settings.emplace_back(L"cc_copyguard_patterneffects", L"reversepatterns");
    return settings;
}

const char* FormatName(TargetFormat format) {
    switch (format) {
    case TargetFormat::Dib32:
        return "dib32";
    case TargetFormat::Dib24:
        return "dib24";
    case TargetFormat::Dib16:
        return "dib16";
    case TargetFormat::Dib8:
        return "dib8";
    case TargetFormat::Dib1:
        return "dib1";
    case TargetFormat::DeviceDependent:
        return "ddb";
    }
    return "?";
}

} // namespace pvwbench
