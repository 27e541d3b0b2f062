// pvw-bench: times PVW_PaintImage against two bare-GDI floors that draw the same pixels.
// Paints of the plug-in and the floors take turns one by one; each line gives minimums and
// medians of the same run. A measurement, not a test: it exits 0 whatever the figures, and
// 1 only when the plug-in or a floor fails to paint.
//   pvw-bench.exe [--csv FILE] [case ...] | --help | --version   (default: every case, measurements
//   written to
//                                             bench-<arch>.csv beside the program)
#include "arguments.h"
#include "bench_cases.h"
#include "case_result.h"
#include "draw_counter.h"
#include "floor_paint.h"
#include "font_cost.h"
#include "host_list.h"
#include "pvw_host.h"
#include "target_canvas.h"
#include "timing.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace pvwbench;

// Divided by the cost of the first round to get the number of timed rounds: a 20 ms round gives
// 3000 / 20 = 150 of them.
constexpr double kCaseBudgetMs = 3000; // all three contenders together
constexpr double kSlowRoundMs = 2000;  // past this the first round is timed too...
constexpr double kSlowCaseMs = 16000;  // ...and only the rounds that fit in this follow it
// Upper limit for quick cases: a 5 ms round would fit 600 times into the budget, and 300 are run.
// The lower limit, three rounds, stands where the count is clamped in RunCase.
constexpr int kMaxRounds = 300;
constexpr double kFontBudgetMs = 1000;

// offEdge counts a subset of pixels, so it never exceeds it. PrintLine reports "edges" when pixels
// differ but offEdge is zero against both floors.
struct PictureDifference {
    std::size_t pixels = 0;
    std::size_t offEdge = 0;
};

// The plug-in's pixels against a floor's: how many differ, and how many of those lie off
// every edge, with no floor pixel of the plug-in's value within three pixels (a glyph's edge
// filled on one side and smoothed on the other differs only along the edge's ramp).
PictureDifference ComparePictures(const std::vector<std::uint32_t>& plugin,
                                  const std::vector<std::uint32_t>& floor, int width) {
    // Pictures that cannot be compared count as more differences than either has pixels. The added
    // 1 keeps the result above zero even when both are empty, so a failed snapshot can never be
    // printed as "same".
    if (plugin.empty() || plugin.size() != floor.size() || width <= 0)
        return {plugin.size() + floor.size() + 1, plugin.size() + floor.size() + 1};
    constexpr long long kRamp = 3;
    PictureDifference difference;
    const long long height = static_cast<long long>(plugin.size()) / width;
    for (std::size_t i = 0; i < plugin.size(); ++i) {
        if (plugin[i] == floor[i])
            continue;
        ++difference.pixels;
        // Pixels are stored row by row without padding: at width 100, index 250 is x = 50, y = 2.
        const long long x = static_cast<long long>(i) % width,
                        y = static_cast<long long>(i) / width;
        bool edge = false;
        // Searches the floor's 7 x 7 neighbourhood, clipped at the picture's borders, for the
        // exact value the plug-in drew here. The first match ends both loops, and the work is done
        // only for pixels that differ.
        for (long long ny = std::max(0LL, y - kRamp);
             ny <= std::min(height - 1, y + kRamp) && !edge; ++ny)
            for (long long nx = std::max(0LL, x - kRamp);
                 nx <= std::min<long long>(width - 1, x + kRamp) && !edge; ++nx)
                edge = floor[static_cast<std::size_t>(ny * width + nx)] == plugin[i];
        difference.offEdge += edge ? 0 : 1;
    }
    return difference;
}

// Under emulation (--ratios) only the plug-in's times relative to the floors are printed.
bool gRatiosOnly = false;

// Lists each target the case sets with PASS or MISS, separated by commas, or "-" when it sets
// none. A target of zero or less counts as not set. The ratios divide by the floors' medians, so
// this is only for cases whose floors were timed.
std::string Verdicts(const BenchCase& c, const CaseResult& r) {
    std::string out;
    char part[64];
    const auto add = [&](const char* what, double target, bool pass) {
        std::snprintf(part, sizeof part, "%s%s%.3g %s", out.empty() ? "" : ", ", what, target,
                      pass ? "PASS" : "MISS");
        out += part;
    };
    const double perDirect = r.plugin.medianMs / r.direct.medianMs;
    const double perRequired = r.plugin.medianMs / r.required.medianMs;
    // The slower of the median and the first paint has to meet the limit: with a limit of 10 ms, a
    // median of 4 and a first paint of 12 is a MISS. Absolute times are left out when only ratios
    // are printed.
    if (c.targetMs > 0 && !gRatiosOnly)
        add("ms<=", c.targetMs, std::max(r.plugin.medianMs, r.firstMs) <= c.targetMs);
    if (c.targetPerDirect > 0)
        add("/a<=", c.targetPerDirect, perDirect <= c.targetPerDirect);
    // Strictly less than, unlike the other targets: a ratio of exactly 1 is a MISS.
    if (c.mustBeatDirect)
        add("/a<", 1.0, perDirect < 1.0);
    if (c.targetPerRequired > 0)
        add("/b<=", c.targetPerRequired, perRequired <= c.targetPerRequired);
    return out.empty() ? "-" : out;
}

std::string Ratio(double value) {
    char text[16];
    std::snprintf(text, sizeof text, value < 0.1 ? "%.4f" : "%.2f", value);
    return text;
}

// Prints two heading lines in one of two layouts. The column widths repeat those of the matching
// printf in PrintLine, so a column changed in one place must be changed in the other, for both
// layouts.
void PrintHeader() {
    if (gRatiosOnly) {
        std::printf("%-21s %-9s %-5s %-11s %7s %6s %6s %4s %-9s %s\n", "case", "preview", "fmt",
                    "text", "copies", "pvw/", "pvw/", "", "picture", "targets (medians)");
        std::printf("%-21s %-9s %-5s %-11s %7s %6s %6s %4s %-9s\n", "", "", "", "WxH", "(cell)",
                    "(a)", "(b)", "rnds", "vs a, b");
        return;
    }
    std::printf("%-21s %-9s %-5s %-11s %7s %7s %9s %9s %9s %9s %9s %9s %9s %6s %6s %4s %-9s "
                "%s\n",
                "case", "preview", "fmt", "text", "copies", "pvw", "pvw", "pvw", "pvw", "(a)",
                "(a)", "(b)", "(b)", "pvw/", "pvw/", "", "picture",
                "targets (ms: median and first paint; ratios: medians)");
    std::printf("%-21s %-9s %-5s %-11s %7s %7s %9s %9s %9s %9s %9s %9s %9s %6s %6s %4s %-9s\n", "",
                "", "", "WxH", "(cell)", "draws", "first", "min", "median", "min", "median", "min",
                "median", "(a)", "(b)", "rnds", "vs a, b");
}

// Formats the variable-width parts into small buffers first so that the final printf can pad them
// as columns. Needs r.c set and all three timings filled, which RunCase ensures before calling it.
void PrintLine(const CaseResult& r, SIZE extent) {
    const BenchCase& c = *r.c;
    char preview[16], text[32], draws[24], picture[40];
    std::snprintf(preview, sizeof preview, "%dx%d", c.width, c.height);
    std::snprintf(text, sizeof text, "%ldx%ld", extent.cx, extent.cy);
    // A negative count means the draws were not counted for this case, which is different from a
    // count of zero.
    if (r.draws < 0)
        std::snprintf(draws, sizeof draws, "?");
    else
        std::snprintf(draws, sizeof draws, "%lld", r.draws);
    // Three grades of agreement: identical to both floors, different only near edges (the larger
    // of the two counts is shown), or the full counts against (a) and (b) as soon as one pixel is
    // off every edge.
    if (r.differDirect == 0 && r.differRequired == 0)
        std::snprintf(picture, sizeof picture, "same");
    else if (r.offEdgeDirect == 0 && r.offEdgeRequired == 0)
        std::snprintf(picture, sizeof picture, "edges %zu",
                      std::max(r.differDirect, r.differRequired));
    else
        std::snprintf(picture, sizeof picture, "%zu,%zu px", r.differDirect, r.differRequired);
    if (gRatiosOnly) {
        std::printf("%-21s %-9s %-5s %-11s %7zu %6s %6s %4d %-9s %s\n", c.name, preview,
                    FormatName(c.format), text, r.copies,
                    Ratio(r.plugin.medianMs / r.direct.medianMs).c_str(),
                    Ratio(r.plugin.medianMs / r.required.medianMs).c_str(), r.rounds, picture,
                    Verdicts(c, r).c_str());
        // Flushed per case so that the line shows at once, even through a pipe, while the next
        // case may run for seconds or the process may end early.
        std::fflush(stdout);
        return;
    }
    std::printf("%-21s %-9s %-5s %-11s %7zu %7s %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %6s %6s "
                "%4d %-9s %s\n",
                c.name, preview, FormatName(c.format), text, r.copies, draws, r.firstMs,
                r.plugin.minMs, r.plugin.medianMs, r.direct.minMs, r.direct.medianMs,
                r.required.minMs, r.required.medianMs,
                Ratio(r.plugin.medianMs / r.direct.medianMs).c_str(),
                Ratio(r.plugin.medianMs / r.required.medianMs).c_str(), r.rounds, picture,
                Verdicts(c, r).c_str());
    std::fflush(stdout);
}

enum class Round { kFirst, kTimed };

// False, with the error printed, when a contender failed to paint: after the first round
// it says which.
bool AllPainted(const std::vector<Contender>& contenders, const BenchCase& c, Round round) {
    for (const Contender& k : contenders)
        if (k.failed) {
            if (round == Round::kFirst)
                std::printf("%-21s error: %s failed to paint\n", c.name,
                            &k == &contenders[0] ? "PVW_PaintImage" : "a floor");
            else
                std::printf("%-21s error: a timed paint failed\n", c.name);
            return false;
        }
    return true;
}

// Only the plug-in paints: three more rounds, and a line that says why the floors are absent.
bool TimePluginAlone(std::vector<Contender>& contenders, const BenchCase& c, CaseResult& result) {
    contenders[0].samples.clear();
    RunRounds(contenders, 3);
    if (!AllPainted(contenders, c, Round::kTimed))
        return false;
    result.plugin = Summarise(contenders[0].samples);
    result.rounds = result.plugin.repetitions;
    std::printf("%-21s %-9s first %.3f, min %.3f, median %.3f ms; floors not drawn: in a "
                "32-bit process the system can rasterise a glyph of it for many minutes\n",
                c.name, "", result.firstMs, result.plugin.minMs, result.plugin.medianMs);
    std::fflush(stdout);
    return true;
}

void CompareWithFloors(const TargetCanvas& plugin, const TargetCanvas& direct,
                       const TargetCanvas& required, int width, CaseResult& result) {
    const auto pixels = plugin.Snapshot();
    const PictureDifference directDifference = ComparePictures(pixels, direct.Snapshot(), width);
    const PictureDifference requiredDifference =
        ComparePictures(pixels, required.Snapshot(), width);
    result.differDirect = directDifference.pixels;
    result.differRequired = requiredDifference.pixels;
    result.offEdgeDirect = directDifference.offEdge;
    result.offEdgeRequired = requiredDifference.offEdge;
}

// The plug-in's text draws in one more paint, unless a paint is too slow to repeat.
void CountDraws(const pvwhost::PluginLibrary& library, const Contender& plugin,
                CaseResult& result) {
    if (result.firstMs >= kSlowRoundMs)
        return;
    const DrawCounter counter(library.module());
    if (counter.ok() && plugin.paint())
        result.draws = counter.count();
}

// How many timed rounds follow the first, from what it cost. A slow first round counts as
// timed and is kept; otherwise its samples go and untimed rounds warm up.
int PrepareTimedRounds(std::vector<Contender>& contenders) {
    double roundMs = 0;
    for (const Contender& k : contenders)
        roundMs += k.samples.front();
    if (roundMs > kSlowRoundMs)
        return static_cast<int>(kSlowCaseMs / roundMs);
    for (Contender& k : contenders)
        k.samples.clear();
    RunRounds(contenders, roundMs < 50 ? 3 : 1, false);
    return std::clamp(static_cast<int>(kCaseBudgetMs / std::max(roundMs, 0.01)), 3, kMaxRounds);
}

// Paints one case with the plug-in and both floors, checks that all draw the same picture
// and prints one line. False when any of them failed to paint.
bool RunCase(const pvwhost::PluginLibrary& library, const BenchCase& c, CaseResult& result) {
    result.c = &c;
    const HostList settings(c);
    pvwhost::PreviewObject object(library);
    TargetCanvas pluginTarget(c.format, c.width, c.height);
    TargetCanvas directTarget(c.format, c.width, c.height);
    TargetCanvas requiredTarget(c.format, c.width, c.height);
    if (!object || !pluginTarget.ok() || !directTarget.ok() || !requiredTarget.ok()) {
        std::printf("%-21s error: no preview object or target\n", c.name);
        return false;
    }
    Floor direct(c, settings.head(), FloorKind::Direct, directTarget.dc());
    Floor required(c, settings.head(), FloorKind::Required, requiredTarget.dc());
    const bool floorsDrawn = !c.floorsOnlyIn64Bit || sizeof(void*) == 8;
    std::vector<Contender> contenders(floorsDrawn ? 3 : 1);
    contenders[0].paint = [&] {
        return library.paint(object.get(), settings.head(), pluginTarget.dc()) == 1;
    };
    if (floorsDrawn) {
        contenders[1].paint = [&] { return direct.Paint(directTarget.dc()); };
        contenders[2].paint = [&] { return required.Paint(requiredTarget.dc()); };
    }

    // The first round gives the plug-in's first paint of a new object, the pictures to
    // compare and the cost of a round.
    RunRounds(contenders, 1);
    if (!AllPainted(contenders, c, Round::kFirst))
        return false;
    result.firstMs = contenders[0].samples.front();
    if (!floorsDrawn)
        return TimePluginAlone(contenders, c, result);
    CompareWithFloors(pluginTarget, directTarget, requiredTarget, c.width, result);
    result.copies = direct.copies();
    CountDraws(library, contenders[0], result);

    RunRounds(contenders, PrepareTimedRounds(contenders));
    if (!AllPainted(contenders, c, Round::kTimed))
        return false;
    result.plugin = Summarise(contenders[0].samples);
    result.direct = Summarise(contenders[1].samples);
    result.required = Summarise(contenders[2].samples);
    result.rounds = result.plugin.repetitions;
    PrintLine(result, direct.extent());
    return true;
}

// The machine's load as Linux sees it, through Wine's view of the root folder.
std::string LoadAverage() {
    // The path exists only where Wine maps Z: to the root folder; elsewhere the open fails and the
    // load is reported as unknown.
    FILE* file = _wfopen(L"Z:\\proc\\loadavg", L"r");
    if (file == nullptr)
        return "unknown";
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    std::string text = read ? line : "unknown";
    // Finds the third space, so "0.52 0.58 0.59 1/467 12345" is cut to its first 14 characters,
    // the three averages. Text without spaces passes whole: npos + 1 wraps to 0, each search finds
    // nothing again, and substr up to npos keeps everything.
    const std::size_t third = text.find(' ', text.find(' ', text.find(' ') + 1) + 1);
    return text.substr(0, third);
}

// Cuts the library's file name off its default path, which leaves the folder with its trailing
// separator, and appends the file name for this architecture. It depends on DefaultPath ending in
// "pvw.dll".
std::wstring DefaultCsvPath() {
    std::wstring path = pvwhost::PluginLibrary::DefaultPath();
    path.resize(path.size() - std::wstring(L"pvw.dll").size());
    return path + L"bench-" + pvwhost::FromUtf8(Architecture()) + L".csv";
}

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const BenchCase& c : BenchCases())
        names.emplace_back(c.name);
    return names;
}

// Help, the version and arguments in error end the program before any paint: the exit status
// then, or -1 when the cases are to run.
int StatusWithoutRunning(const BenchArguments& arguments, const std::vector<std::string>& names) {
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
    return -1;
}

void PrintPreamble() {
    std::printf("PVW_PaintImage (%s) against two bare-GDI floors drawing the same pixels, %s; "
                "paints taken in turns\n"
                "(a) straight into the host's DC, redoing per paint all that follows from a "
                "setting\n"
                "(b) (a) plus a new bitmap per paint, one BitBlt, the font list enumerated "
                "for each font and a pen and a brush made for each backdrop rectangle\n"
                "load average at the start: %s\n\n",
                Architecture(),
                gRatiosOnly ? "ratios of median times only (emulated: milliseconds mean nothing)"
                            : "ms per paint",
                LoadAverage().c_str());
    PrintHeader();
}

// The cases asked for (every case when none is named), in their order. False when one failed.
bool RunCases(const pvwhost::PluginLibrary& library, const std::vector<std::string>& wanted,
              const std::wstring& csvPath, std::vector<CaseResult>& results) {
    bool ok = true;
    for (const BenchCase& c : BenchCases()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), c.name) == wanted.end())
            continue;
        CaseResult result;
        if (RunCase(library, c, result))
            results.push_back(result);
        else
            ok = false;
        // Written after every case: a run that ends early (a paint that takes all the
        // machine's memory) still leaves what it measured.
        if (!csvPath.empty())
            WriteCsv(csvPath, results);
    }
    return ok;
}

// The font choice of the core against the host-side way, and the end of the run.
void PrintFontCostAndEnd(double startedMs) {
    const FontCostFigures font = MeasureFontCost(kFontBudgetMs);
    if (gRatiosOnly) {
        std::printf("\nfont choice: PreviewRenderer::BuildLogFont takes %s of the host-side "
                    "equivalent's median time\n",
                    Ratio(font.coreMedianMs / font.hostMedianMs).c_str());
        return;
    }
    std::printf("\nfont choice with the font list (%zu TrueType face/charset rows), ms per call\n",
                font.catalogueRows);
    std::printf("  PreviewRenderer::BuildLogFont             min %7.3f  median %7.3f\n",
                font.coreMinMs, font.coreMedianMs);
    std::printf("  host-side equivalent (enumerate, create)  min %7.3f  median %7.3f\n",
                font.hostMinMs, font.hostMedianMs);
    std::printf("\nload average at the end: %s; whole run %.1f s\n", LoadAverage().c_str(),
                (NowMs() - startedMs) / 1000);
}

void WriteFinalCsv(const std::wstring& csvPath, const std::vector<CaseResult>& results) {
    if (csvPath.empty())
        return;
    if (WriteCsv(csvPath, results))
        std::printf("measurements written to %s\n", pvwhost::ToUtf8(csvPath).c_str());
    else
        std::printf("pvw-bench: cannot write %s\n", pvwhost::ToUtf8(csvPath).c_str());
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> names = CaseNames();
    const BenchArguments arguments =
        ParseBenchArguments(std::vector<std::string>(argv + 1, argv + argc), names);
    const int status = StatusWithoutRunning(arguments, names);
    if (status >= 0)
        return status;
    gRatiosOnly = arguments.ratiosOnly;
    std::wstring csvPath = pvwhost::FromUtf8(arguments.csvPath);
    if (csvPath.empty() && arguments.cases.empty())
        csvPath = DefaultCsvPath();

    const pvwhost::PluginLibrary library;
    if (!library.ok()) {
        std::fprintf(stderr, "pvw-bench: cannot load pvw.dll beside the program\n");
        return 1;
    }
    const double started = NowMs();
    PrintPreamble();
    std::vector<CaseResult> results;
    const bool ok = RunCases(library, arguments.cases, csvPath, results);
    PrintFontCostAndEnd(started);
    WriteFinalCsv(csvPath, results);
    return ok ? 0 : 1;
}
