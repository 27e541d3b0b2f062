// pvw-bench: times PVW_PaintImage on a fixed set of previews against a floor drawn with
// bare GDI calls. A measurement, not a test: it exits 0 whatever the figures, and 1 only
// when the plug-in or the floor fails to paint.
//   pvw-bench.exe [case ...]   (default: every case)
#include "arguments.h"
#include "bench_cases.h"
#include "floor_scene.h"
#include "font_cost.h"
#include "pvw_host.h"
#include "timing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace pvwbench;

constexpr double kPaintBudgetMs = 3000;
constexpr double kFloorBudgetMs = 1500;
constexpr double kFontBudgetMs = 1500;

std::size_t CountDifferences(const pvwhost::DibCanvas& a, const pvwhost::DibCanvas& b) {
    const auto pa = a.Snapshot(), pb = b.Snapshot();
    if (pa.size() != pb.size())
        return pa.size() + pb.size();
    std::size_t differ = 0;
    for (std::size_t i = 0; i < pa.size(); ++i)
        differ += pa[i] != pb[i];
    return differ;
}

std::string Verdict(const BenchCase& c, double paintMs, double ratio) {
    std::string verdict;
    char part[64];
    if (c.targetMs > 0) {
        std::snprintf(part, sizeof part, "<=%g ms %s", c.targetMs,
                      paintMs <= c.targetMs ? "PASS" : "MISS");
        verdict += part;
    }
    if (c.targetRatio > 0) {
        std::snprintf(part, sizeof part, "%s<=%gx %s", verdict.empty() ? "" : ", ", c.targetRatio,
                      ratio <= c.targetRatio ? "PASS" : "MISS");
        verdict += part;
    }
    return verdict.empty() ? "-" : verdict;
}

bool Wanted(const BenchCase& c, const std::vector<std::string>& cases) {
    return cases.empty() || std::find(cases.begin(), cases.end(), c.name) != cases.end();
}

// Paints one case with the plug-in and the floor, checks that both draw the same picture
// and prints one line. False when either failed to paint.
bool RunCase(const pvwhost::PluginLibrary& library, const BenchCase& c) {
    pvwhost::PropertyList settings;
    for (const auto& [key, value] : HostSettings(c))
        settings.Add(key, value);
    pvwhost::PreviewObject object(library);
    pvwhost::DibCanvas canvas(c.width, c.height), floorCanvas(c.width, c.height);
    if (!object || !canvas.ok() || !floorCanvas.ok()) {
        std::printf("%-10s error: no preview object or canvas\n", c.name);
        return false;
    }
    const auto paint = [&] {
        return library.paint(object.get(), settings.head(), canvas.dc()) == 1;
    };
    const FloorScene floor(c, floorCanvas.dc());
    const auto drawFloor = [&] { return floor.ok() && floor.Draw(floorCanvas.dc()); };
    // The first paints are untimed: they warm up and give the pictures to compare.
    double firstPaintMs = 0, firstFloorMs = 0;
    if (!TimeOnce(paint, firstPaintMs)) {
        std::printf("%-10s error: PVW_PaintImage returned 0\n", c.name);
        return false;
    }
    if (!TimeOnce(drawFloor, firstFloorMs)) {
        std::printf("%-10s error: the floor failed to draw\n", c.name);
        return false;
    }
    const std::size_t differ = CountDifferences(canvas, floorCanvas);

    const Timing plugin = Measure(paint, kPaintBudgetMs, firstPaintMs);
    const Timing bare = Measure(drawFloor, kFloorBudgetMs, firstFloorMs);
    if (plugin.failed || bare.failed) {
        std::printf("%-10s error: a timed paint failed (%s)\n", c.name,
                    plugin.failed ? "plug-in" : "floor");
        return false;
    }
    const double ratio = plugin.medianMs / bare.medianMs;
    char picture[32];
    if (differ == 0)
        std::snprintf(picture, sizeof picture, "same");
    else
        std::snprintf(picture, sizeof picture, "%zu px differ", differ);
    char ratioText[16];
    std::snprintf(ratioText, sizeof ratioText, ratio < 0.1 ? "%.4f" : "%.2f", ratio);
    char text[24];
    std::snprintf(text, sizeof text, "%ldx%ld", floor.extent().cx, floor.extent().cy);
    std::printf("%-10s %4dx%-4d %-7s %8.3f %8.3f %8.3f %8.3f %6s %7zu %5d/%-4d %-13s %s\n", c.name,
                c.width, c.height, text, plugin.minMs, plugin.medianMs, bare.minMs, bare.medianMs,
                ratioText, floor.copies(), plugin.repetitions, bare.repetitions, picture,
                Verdict(c, plugin.medianMs, ratio).c_str());
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names;
    for (const BenchCase& c : BenchCases())
        names.emplace_back(c.name);
    const BenchArguments arguments =
        ParseBenchArguments(std::vector<std::string>(argv + 1, argv + argc), names);
    switch (arguments.mode) {
    case BenchArguments::Mode::Help:
        std::fputs(BenchUsage(names).c_str(), stdout);
        return 0;
    case BenchArguments::Mode::Version:
        std::puts("pvw-bench " PVW_VERSION_STRING);
        return 0;
    case BenchArguments::Mode::Invalid:
        std::fprintf(stderr, "pvw-bench: %s\n", arguments.error.c_str());
        return 2;
    case BenchArguments::Mode::Run:
        break;
    }
    const pvwhost::PluginLibrary library;
    if (!library.ok()) {
        std::fprintf(stderr, "pvw-bench: cannot load pvw.dll beside the program\n");
        return 1;
    }
    const double started = NowMs();
    std::printf("PVW_PaintImage against a bare-GDI floor (same picture: own compatible bitmap, "
                "one BitBlt), ms per paint\n");
    std::printf("%-10s %-9s %-7s %8s %8s %8s %8s %6s %7s %10s %-13s %s\n", "case", "preview",
                "text", "pvw", "pvw", "floor", "floor", "ratio", "copies", "reps", "picture",
                "targets");
    std::printf("%-10s %-9s %-7s %8s %8s %8s %8s %6s %7s %10s %-13s\n", "", "", "WxH", "min",
                "median", "min", "median", "", "(floor)", "pvw/floor", "vs floor");
    bool ok = true;
    for (const BenchCase& c : BenchCases())
        if (Wanted(c, arguments.cases))
            ok = RunCase(library, c) && ok;

    const FontCostFigures font = MeasureFontCost(kFontBudgetMs);
    std::printf(
        "\nfont choice with the font catalogue (%zu TrueType face/charset rows), ms per call\n",
        font.catalogueRows);
    std::printf("  PreviewRenderer::BuildLogFont             min %7.3f  median %7.3f\n",
                font.coreMinMs, font.coreMedianMs);
    std::printf("  host-side equivalent (enumerate, create)  min %7.3f  median %7.3f\n",
                font.hostMinMs, font.hostMedianMs);
    std::printf("\nwhole run %.1f s\n", (NowMs() - started) / 1000);
    return ok ? 0 : 1;
}
