/*
 * Loads a comma-separated file into Measurement records, finding columns by their header names and
 * not by position. All lines are read first, then the header is checked, then each row is
 * converted. Every failure return comes before the first append, so `out` is unchanged when the
 * result is false.
 */
#include "bench_table.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace pvwplot {

namespace {

// Splits at every comma, with no quoting. An empty field in the middle is kept but one after a
// last comma is not: "a,,b" gives three fields, "a,b," two.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ','))
        fields.push_back(field);
    return fields;
}

} // namespace

bool ReadMeasurements(const std::wstring& path, std::vector<Measurement>& out,
                      std::string& reason) {
    FILE* file = _wfopen(path.c_str(), L"r");
    if (file == nullptr) {
        reason = "cannot open the file";
        return false;
    }
    std::vector<std::string> lines;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        std::string line = buffer;
        // Strips line endings of either style; a leftover '\r' would become part of the last
        // column's name.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    std::fclose(file);
    if (lines.empty()) {
        reason = "the file is empty";
        return false;
    }
    // Maps each header name to its index, so columns may come in any order and unknown ones do no
    // harm.
    std::map<std::string, std::size_t> column;
    const std::vector<std::string> header = Fields(lines.front());
    for (std::size_t i = 0; i < header.size(); ++i)
        column[header[i]] = i;
    // Must precede the rows: operator[] on the map would silently add a missing name with index 0
    // and read the first column instead.
    for (const char* name :
         {"arch", "case", "width", "height", "copies", "pvw_median_ms", "direct_median_ms",
          "required_median_ms", "area_series", "copies_series"})
        if (column.count(name) == 0) {
            reason = std::string("no column ") + name;
            return false;
        }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        // Rows with fewer fields than the header are skipped, which keeps every index below in
        // range.
        if (f.size() < header.size())
            continue;
        const auto number = [&](const char* name) {
            // Text that isn't a number reads as 0.
            return std::strtod(f[column[name]].c_str(), nullptr);
        };
        Measurement m;
        m.arch = f[column["arch"]];
        m.name = f[column["case"]];
        m.width = static_cast<int>(number("width"));
        m.height = static_cast<int>(number("height"));
        m.copies = number("copies");
        m.pluginMs = number("pvw_median_ms");
        m.directMs = number("direct_median_ms");
        m.requiredMs = number("required_median_ms");
        m.areaSeries = number("area_series") != 0;
        m.copiesSeries = number("copies_series") != 0;
        // Files written before the text-length series have neither column.
        if (column.count("text_series") != 0 && column.count("text_length") != 0) {
            m.textSeries = number("text_series") != 0;
            m.textLength = number("text_length");
        }
        out.push_back(m);
    }
    return true;
}

} // namespace pvwplot
