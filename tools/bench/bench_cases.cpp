#include "bench_cases.h"

namespace pvwbench {

namespace {

std::wstring LongText() {
    std::wstring text;
    while (text.size() < 200)
        text += L"CONFIDENTIAL - DO NOT COPY - ";
    return text.substr(0, 200);
}

} // namespace

const std::vector<BenchCase>& BenchCases() {
    static const std::vector<BenchCase> cases = {
        {"typical", 400, 560, 2100, 2970, L"CONFIDENTIAL", 24, 30, 12, Layout::Repeat, false, 16,
         1.5},
        {"pattern", 400, 560, 2100, 2970, L"CONFIDENTIAL", 24, 30, 12, Layout::Repeat, true, 16,
         1.5},
        {"rotated", 400, 560, 2100, 2970, L"CONFIDENTIAL", 24, 30, 12, Layout::RepeatRotated,
         false},
        // At 1 pt "i" measures 0 pixels wide, so its tiling ends at once; "W" measures 1 x 1
        // and gives the densest lattice there is.
        {"hostile", 800, 1100, 2100, 2970, L"i", 1, 30, 0, Layout::RepeatRotated, false, 250},
        {"hostile-W", 800, 1100, 2100, 2970, L"W", 1, 30, 0, Layout::RepeatRotated, false, 250},
        {"single", 400, 560, 2100, 2970, L"CONFIDENTIAL", 24, 30, 12, Layout::Single, false},
        {"long-text", 400, 560, 2100, 2970, LongText(), 24, 30, 12, Layout::Repeat, false},
    };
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

} // namespace pvwbench
