// pvw-plot: draws the benchmark's growth plot from its CSV files and writes it as PNG.
//   pvw-plot.exe --out FILE CSV [CSV ...]   (a CSV file that does not exist is skipped)
#include "bench_table.h"
#include "growth_plot.h"

#include "pvw_host.h"

#include <cstdio>
#include <cstring>

// Exit status is 2 for a bad command line, 1 when a CSV cannot be read, nothing is left to plot or
// the picture cannot be made or written, and 0 once the PNG is written.
int main(int argc, char** argv) {
    std::wstring out;
    std::vector<std::wstring> inputs;
    for (int i = 1; i < argc; ++i) {
        // A trailing --out with nothing after it falls to the else branch and counts as an input
        // path; if no earlier --out named a file, the empty out then brings up the usage text.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = pvwhost::FromUtf8(argv[++i]);
        else
            inputs.push_back(pvwhost::FromUtf8(argv[i]));
    }
    if (out.empty() || inputs.empty()) {
        std::fprintf(stderr, "usage: pvw-plot --out FILE CSV [CSV ...]\n");
        return 2;
    }
    std::vector<pvwplot::Measurement> measurements;
    for (const std::wstring& path : inputs) {
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        std::string reason;
        if (!pvwplot::ReadMeasurements(path, measurements, reason)) {
            std::fprintf(stderr, "pvw-plot: %s: %s\n", pvwhost::ToUtf8(path).c_str(),
                         reason.c_str());
            return 1;
        }
    }
    // Missing files are skipped without an error, so a run where every CSV is absent ends here
    // instead of writing an empty plot.
    if (measurements.empty()) {
        std::fprintf(stderr, "pvw-plot: no measurements to plot\n");
        return 1;
    }
    pvwhost::DibCanvas canvas(pvwplot::kPlotWidth, pvwplot::kPlotHeight);
    if (!canvas.ok())
        return 1;
    pvwplot::DrawGrowthPlot(measurements, canvas);
    std::string reason;
    if (!pvwhost::WritePng(out, canvas, &reason)) {
        std::fprintf(stderr, "pvw-plot: %s\n", reason.c_str());
        return 1;
    }
    std::printf("plot written to %s\n", pvwhost::ToUtf8(out).c_str());
    return 0;
}
