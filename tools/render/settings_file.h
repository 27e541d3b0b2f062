#pragma once
// Settings as text: one KEY=VALUE, from the command line or a line of a settings file.
#include <string>
#include <vector>

namespace pvwrender {

struct Setting {
    std::wstring key;
    std::wstring value;
    bool operator==(const Setting& other) const { return key == other.key && value == other.value; }
};
using Settings = std::vector<Setting>;

// KEY=VALUE: the key is everything before the first '=', the value everything after it,
// spaces included (the plug-in compares values whole). The key must not be empty nor hold
// white space. False with a reason otherwise.
bool ParseSetting(const std::wstring& text, Setting* setting, std::wstring* error);

// A settings file's contents: UTF-8 (a leading byte-order mark is skipped), one KEY=VALUE a
// line, '#' starting a comment line, blank lines ignored. Appends in file order; on failure
// appends nothing and names the line.
bool ParseSettingsText(const std::string& utf8, Settings* settings, std::wstring* error);

// Reads and parses a settings file. The error names the file.
bool ReadSettingsFile(const std::wstring& path, Settings* settings, std::wstring* error);

} // namespace pvwrender
