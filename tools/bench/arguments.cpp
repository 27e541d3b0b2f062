/*
 * Turns the command line into a BenchArguments and builds the usage text. Parsing goes left to
 * right and gives up at the first bad argument: its message comes back in a fresh result whose
 * mode is Invalid, so no option read earlier survives. The case names are passed in, and both the
 * usage and the unknown-case message list them.
 */
#include "arguments.h"

#include <algorithm>

namespace pvwbench {

namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

BenchArguments Invalid(const std::string& error) {
    BenchArguments invalid;
    invalid.mode = BenchArguments::Mode::Invalid;
    invalid.error = error;
    return invalid;
}

} // namespace

BenchArguments ParseBenchArguments(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& known) {
    BenchArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool help = argument == "--help" || argument == "-h";
        if (help || argument == "--version") {
            // Help and version must stand alone. Directly after --csv neither is seen here,
            // because that argument has already been taken as the file name.
            if (arguments.size() > 1)
                return Invalid(argument + " takes nothing else");
            parsed.mode = help ? BenchArguments::Mode::Help : BenchArguments::Mode::Version;
        } else if (argument == "--csv") {
            if (i + 1 == arguments.size() || arguments[i + 1].empty())
                return Invalid("--csv needs a file name");
            // The increment consumes the file name, so the loop does not read it again as a case.
            // A second --csv replaces the first path.
            parsed.csvPath = arguments[++i];
        } else if (argument == "--ratios") {
            parsed.ratiosOnly = true;
        } else if (argument.rfind("-", 0) == 0) {
            return Invalid("unknown option '" + argument + "' (see --help)");
        } else if (std::find(known.begin(), known.end(), argument) == known.end()) {
            return Invalid("unknown case '" + argument + "' (cases: " + Joined(known) + ")");
        } else {
            // Names keep the order typed, and one given twice is stored twice.
            parsed.cases.push_back(argument);
        }
    }
    return parsed;
}

std::string BenchUsage(const std::vector<std::string>& known) {
    return "Usage: pvw-bench [--csv FILE] [--ratios] [CASE ...] | --help | --version\n"
           "Times PVW_PaintImage of pvw.dll (beside this program) against two bare-GDI floors\n"
           "of the same picture, paints taken in turns. Without a case it runs every case and\n"
           "writes the measurements to bench-<machine>.csv beside the program (or to FILE):\n  " +
           Joined(known) +
           "\n"
           "--ratios prints only the plug-in's times relative to the floors, for a machine run\n"
           "under emulation, where milliseconds mean nothing.\n"
           "Exit status: 0 measured, 2 bad arguments, 1 the plug-in or the floor did not paint.\n";
}

} // namespace pvwbench
