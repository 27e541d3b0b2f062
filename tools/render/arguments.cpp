#include "arguments.h"

#include "default_settings.h"
#include "settings_merge.h"

#include <algorithm>

namespace pvwrender {

namespace {

// Digits only, no sign, no spaces. Past the largest side allowed the value only needs to
// stay too large, so it stops growing there.
bool ParseSide(const std::wstring& text, long* side) {
    // Catches a missing side, as in "x440" or "320x", which would otherwise pass as 0.
    if (text.empty())
        return false;
    long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        // The cap is 4097, one past the limit, so the value stays recognisably too large without
        // overflowing. For "99999" it goes 9, 99, 999, 4097, 4097, and ParseSize then reports it
        // as out of range.
        value = std::min<long>(value * 10 + (c - L'0'), kMaxPictureSide + 1L);
    }
    *side = value;
    return true;
}

// Searching backwards from position 0 can match only at index 0, so the rest of the string is not
// scanned.
bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

// Writes width and height only when both sides are good, so on failure the caller's values, such
// as the defaults in RenderOptions, stay as they were.
bool ParseSize(const std::wstring& text, int* width, int* height, std::wstring* error) {
    // Only the first x splits the text. In "320x440x2" the second part is "440x2", which fails the
    // digits check and makes the size malformed.
    const std::size_t cross = text.find_first_of(L"xX");
    long w = 0, h = 0;
    if (cross == std::wstring::npos || !ParseSide(text.substr(0, cross), &w) ||
        !ParseSide(text.substr(cross + 1), &h)) {
        *error = L"malformed size '" + text + L"': expected WxH in pixels, such as 320x440";
        return false;
    }
    // A side of 0 consists of digits and so gets past ParseSide; it is refused here, with the
    // range in the message.
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) {
        *error = L"size '" + text + L"' is out of range: each side must be 1 to " +
                 std::to_wstring(kMaxPictureSide) + L" pixels";
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

namespace {

// An argument that starts with "-": --name VALUE, or --name=VALUE with the value in it.
struct Option {
    std::wstring name;
    std::wstring value;
    bool hasValue = false;
};

Option SplitOption(const std::wstring& argument) {
    const std::size_t equals = argument.find(L'=');
    if (!StartsWith(argument, L"--") || equals == std::wstring::npos)
        return Option{argument, std::wstring(), false};
    return Option{argument.substr(0, equals), argument.substr(equals + 1), true};
}

// The switch an option without a value sets, or null when `name` is none.
bool* FlagOf(const std::wstring& name, RenderOptions& options) {
    if (name == L"--help" || name == L"-h")
        return &options.help;
    if (name == L"--version")
        return &options.version;
    if (name == L"--no-defaults")
        return &options.no_defaults;
    return nullptr;
}

struct ValueOption {
    const wchar_t* name;
    const wchar_t* missing; // the error when no value follows, or an empty one where not taken
    bool takesEmpty;
    // False with *error set when the value is refused.
    bool (*apply)(const std::wstring& value, RenderOptions& options, std::wstring* error);
};

const ValueOption kValueOptions[] = {
    {L"--size", L"--size needs WxH, such as 320x440", true,
     [](const std::wstring& value, RenderOptions& options, std::wstring* error) {
         return ParseSize(value, &options.width, &options.height, error);
     }},
    {L"--out", L"--out needs a file name", false,
     [](const std::wstring& value, RenderOptions& options, std::wstring*) {
         options.out = value;
         options.out_given = true;
         return true;
     }},
    {L"--sheet", L"--sheet needs a file name", false,
     [](const std::wstring& value, RenderOptions& options, std::wstring*) {
         options.sheet = value;
         return true;
     }},
    {L"--settings", L"--settings needs a file name", false,
     [](const std::wstring& value, RenderOptions& options, std::wstring* error) {
         return ReadSettingsFile(value, &options.settings, error);
     }},
    {L"--plugin", L"--plugin needs the path of a pvw.dll", false,
     [](const std::wstring& value, RenderOptions& options, std::wstring*) {
         options.plugin = value;
         return true;
     }},
};

const ValueOption* ValueOptionOf(const std::wstring& name) {
    for (const ValueOption& option : kValueOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

// The option at arguments[*i]; a value that follows it separately moves *i past it.
bool ApplyOption(const std::vector<std::wstring>& arguments, std::size_t* i, RenderOptions& options,
                 std::wstring* error) {
    Option option = SplitOption(arguments[*i]);
    if (bool* const flag = FlagOf(option.name, options)) {
        if (option.hasValue) {
            *error = option.name + L" takes no value";
            return false;
        }
        *flag = true;
        return true;
    }
    const ValueOption* const known = ValueOptionOf(option.name);
    if (known == nullptr) {
        *error = L"unknown option '" + option.name + L"' (see --help)";
        return false;
    }
    if (!option.hasValue && *i + 1 < arguments.size()) {
        option.value = arguments[++*i];
        option.hasValue = true;
    }
    if (!option.hasValue || (option.value.empty() && !known->takesEmpty)) {
        *error = known->missing;
        return false;
    }
    return known->apply(option.value, options, error);
}

bool ApplySetting(const std::wstring& argument, RenderOptions& options, std::wstring* error) {
    Setting setting;
    if (!ParseSetting(argument, &setting, error))
        return false;
    options.settings.push_back(std::move(setting));
    return true;
}

} // namespace

ParsedArguments ParseArguments(const std::vector<std::wstring>& arguments) {
    ParsedArguments result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const bool applied = StartsWith(arguments[i], L"-")
                                 ? ApplyOption(arguments, &i, result.options, &result.error)
                                 : ApplySetting(arguments[i], result.options, &result.error);
        if (!applied)
            return result;
    }
    result.ok = true;
    return result;
}

// A repeated key ends differently in the two cases, as the usage text describes: for color=cyan
// color=black, black counts over the defaults, but with --no-defaults both are sent and the
// plug-in keeps cyan.
Settings SettingsToSend(const RenderOptions& options) {
    return options.no_defaults ? options.settings : ApplyOver(DefaultSettings(), options.settings);
}

// The size limit and the default size and file name are written out in this text, so a change to
// kMaxPictureSide or to the defaults in RenderOptions must be repeated here. The settings at the
// end come from DefaultSettings() and follow it by themselves.
std::wstring UsageText() {
    std::wstring text =
        L"Usage: pvw-render [KEY=VALUE ...] [--settings FILE] [--no-defaults] [--size WxH]\n"
        L"                  [--out FILE] [--sheet FILE] [--plugin DLL] [--help] [--version]\n"
        L"Paints a preview through pvw.dll, as a driver's dialog does, and writes it as PNG.\n"
        L"\n"
        L"  KEY=VALUE        a setting, under a host key (cc_copyguard_text=...) or a\n"
        L"                   renderer key (color=cyan); it applies over the default below,\n"
        L"                   and of a setting given twice the later counts\n"
        L"  --settings FILE  settings from a UTF-8 file, one KEY=VALUE a line, '#' comments;\n"
        L"                   they take their place among the KEY=VALUE arguments\n"
        L"  --no-defaults    send only the settings given, in their order (the plug-in keeps\n"
        L"                   the first of a key)\n"
        L"  --size WxH       preview size in pixels, each side 1 to 4096 (default 320x440)\n"
        L"  --out FILE       preview file (default preview.png)\n"
        L"  --sheet FILE     write a contact sheet of the settings vocabulary instead; the\n"
        L"                   settings sent are the base of every cell. With --out as well,\n"
        L"                   the preview is written too\n"
        L"  --plugin DLL     the pvw.dll to paint with (default: the one beside this program)\n"
        L"  --help           this text\n"
        L"  --version        the versions of this program and of the plug-in\n"
        L"Paths are taken from the current directory. Exit status: 0 written, 2 bad\n"
        L"arguments, 1 the plug-in could not be loaded or did not paint, or a file could not\n"
        L"be written (nothing half-written is left behind).\n"
        L"\n"
        L"The default settings:\n";
    for (const Setting& setting : DefaultSettings())
        text += L"  " + setting.key + L"=" + setting.value + L"\n";
    return text;
}

} // namespace pvwrender
