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

std::vector<BenchCase> MakeCases() {
    std::vector<BenchCase> cases;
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

    // Copies as the text shrinks, on the typical preview; below 3 pt the font height is the
    // same single pixel.
    for (const auto& [name, size] :
         {std::pair{"72pt", 72}, std::pair{"12pt", 12}, std::pair{"6pt", 6}, std::pair{"3pt", 3},
          std::pair{"1pt", 1}}) {
        BenchCase c = Tiled(name, 400, 560, size, Layout::Repeat);
        c.copiesSeries = true;
        cases.push_back(c);
    }
    BenchCase longText = Tiled("1000-chars", 400, 560, 24, Layout::Repeat);
    longText.text = RepeatedText(1000);
    longText.targetPerDirect = 1.1;
    cases.push_back(longText);

    BenchCase hostile = Hostile("hostile", TargetFormat::Dib32);
    cases.push_back(hostile);
    cases.push_back(Hostile("hostile-24bpp", TargetFormat::Dib24));
    cases.push_back(Hostile("hostile-16bpp", TargetFormat::Dib16));
    cases.push_back(Hostile("hostile-8bpp", TargetFormat::Dib8));
    cases.push_back(Hostile("hostile-1bpp", TargetFormat::Dib1));
    cases.push_back(Hostile("hostile-ddb", TargetFormat::DeviceDependent));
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
