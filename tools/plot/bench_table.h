#pragma once
// The measurements pvw-bench writes: one CSV line per case.
#include <string>
#include <vector>

namespace pvwplot {

struct Measurement {
    std::string arch, name;
    int width = 0, height = 0;
    double copies = 0;
    double textLength = 0;                             // UTF-16 units
    double pluginMs = 0, directMs = 0, requiredMs = 0; // medians
    bool areaSeries = false, copiesSeries = false, textSeries = false;
};

// Appends the lines of one file; false (with a reason) when it can't be read or lacks a
// column.
bool ReadMeasurements(const std::wstring& path, std::vector<Measurement>& out, std::string& reason);

} // namespace pvwplot
