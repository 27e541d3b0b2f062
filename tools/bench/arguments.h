#pragma once
// The command line of pvw-bench.exe: case names, --csv FILE, --ratios, --help, --version.
#include <string>
#include <vector>

namespace pvwbench {

struct BenchArguments {
    enum class Mode { Run, Help, Version, Invalid };
    Mode mode = Mode::Run;
    std::vector<std::string> cases; // to run; empty: every case
    std::string csvPath;            // where the measurements go; empty: the default
    bool ratiosOnly = false;        // under emulation: times mean nothing, their ratios do
    std::string error;              // one line, when Invalid
};

// The arguments after the program name; known holds the names of the cases.
BenchArguments ParseBenchArguments(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& known);

std::string BenchUsage(const std::vector<std::string>& known);

} // namespace pvwbench
