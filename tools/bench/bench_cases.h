#pragma once
// The previews that the benchmark paints, and what each is held to.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace pvwbench {

enum class Layout { Single, Repeat, RepeatRotated };

// What the host's list holds before the case's settings.
enum class ListShape { Plain, UnknownKeysFirst, TextNodesFirst };

// The kind of bitmap the host has selected into the context it hands over.
enum class TargetFormat { Dib32, Dib24, Dib16, Dib8, Dib1, DeviceDependent };

struct BenchCase {
    const char* name;
    int width, height;        // preview bitmap, pixels
    int documentX, documentY; // tenths of a millimetre
    std::wstring text;
    int size;      // points
    int angle;     // degrees, 0..180 (passed through unchanged by the host keys)
    int lineSpace; // points
    Layout layout;
    bool patternEffect = false;
    TargetFormat format = TargetFormat::Dib32;
    ListShape list = ListShape::Plain;
    std::size_t listNodes = 0; // nodes before the settings; TextNodesFirst counts all of them
    // On the growth plot's line of time against preview area, copies drawn or text length.
    bool areaSeries = false;
    bool copiesSeries = false;
    bool textSeries = false;
    // The floors draw every copy whole through the system, which in a 32-bit process can
    // rasterise a glyph of this case for many minutes: there only the plug-in is timed.
    bool floorsOnlyIn64Bit = false;
    // Targets; 0: none. The ms target holds for the median and for the first paint of a new
    // object; the ratios, the plug-in's median over a floor's, for medians.
    double targetMs = 0;
    double targetPerDirect = 0;
    double targetPerRequired = 0;
    // The plug-in must be faster than the direct floor.
    bool mustBeatDirect = false;
};

const std::vector<BenchCase>& BenchCases();

// The settings a host would hand to PVW_PaintImage for the case.
std::vector<std::pair<std::wstring, std::wstring>> HostSettings(const BenchCase& c);

const char* FormatName(TargetFormat format);

} // namespace pvwbench
