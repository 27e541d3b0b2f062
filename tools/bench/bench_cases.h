#pragma once
// The fixed set of previews that the benchmark paints.
#include <string>
#include <utility>
#include <vector>

namespace pvwbench {

enum class Layout { Single, Repeat, RepeatRotated };

struct BenchCase {
    const char* name;
    int width, height;        // preview bitmap, pixels
    int documentX, documentY; // tenths of a millimetre
    std::wstring text;
    int size;      // points
    int angle;     // degrees, 0..180 (passed through unchanged by the host keys)
    int lineSpace; // points
    Layout layout;
    bool patternEffect;
    double targetMs = 0;    // 0: no target
    double targetRatio = 0; // plug-in median over floor median; 0: no target
};

const std::vector<BenchCase>& BenchCases();

// The settings a host would hand to PVW_PaintImage for the case.
std::vector<std::pair<std::wstring, std::wstring>> HostSettings(const BenchCase& c);

} // namespace pvwbench
