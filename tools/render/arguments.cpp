/*
 * Turns the program's argument list into render options and into the list of settings a paint
 * sends. ParseArguments walks the arguments once, left to right: plain KEY=VALUE arguments and
 * settings files feed one shared list, so their order on the command line is kept, while options
 * fill the other fields. The first error ends the walk and comes back as one line of text.
 * SettingsToSend later combines that list with the defaults, unless they were switched off.
 */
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

ParsedArguments ParseArguments(const std::vector<std::wstring>& arguments) {
    ParsedArguments result;
    RenderOptions& options = result.options;
    // Returns a copy of the result as filled so far; callers must look at ok before they use the
    // options.
    const auto fail = [&result](const std::wstring& error) {
        result.ok = false;
        result.error = error;
        return result;
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (!StartsWith(argument, L"-")) {
            Setting setting;
            std::wstring error;
            if (!ParseSetting(argument, &setting, &error))
                return fail(error);
            options.settings.push_back(std::move(setting));
            continue;
        }

        // --name VALUE or --name=VALUE
        std::wstring name = argument;
        std::wstring value;
        bool has_value = false;
        const std::size_t equals = argument.find(L'=');
        // The split is at the first '=', so "--out=a=b.png" gives the name --out and the value
        // a=b.png. A single-dash argument is not split, so "-h=1" ends up as an unknown option.
        if (StartsWith(argument, L"--") && equals != std::wstring::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            has_value = true;
        }
        // Advances the loop's own index when the value is a separate argument, so the loop does
        // not read that argument again as a setting. The next argument is taken whatever it looks
        // like: "--out --sheet" names a file called --sheet.
        const auto take_value = [&]() {
            if (has_value)
                return true;
            if (i + 1 >= arguments.size())
                return false;
            value = arguments[++i];
            return true;
        };

        // Points at the field to switch on, or is null when the option is not a plain switch and
        // the chain below has to handle it.
        bool* const flag = name == L"--help" || name == L"-h" ? &options.help
                           : name == L"--version"             ? &options.version
                           : name == L"--no-defaults"         ? &options.no_defaults
                                                              : nullptr;
        if (flag != nullptr) {
            if (has_value)
                return fail(name + L" takes no value");
            *flag = true;
        } else if (name == L"--size") {
            if (!take_value())
                return fail(L"--size needs WxH, such as 320x440");
            std::wstring error;
            if (!ParseSize(value, &options.width, &options.height, &error))
                return fail(error);
        } else if (name == L"--out") {
            // "--out=" counts as having a value, so the empty text needs its own test here and in
            // the other options that take a file name.
            if (!take_value() || value.empty())
                return fail(L"--out needs a file name");
            options.out = value;
            // Since out has a default name, its content cannot tell whether the user asked for a
            // preview file; this flag records it.
            options.out_given = true;
        } else if (name == L"--sheet") {
            if (!take_value() || value.empty())
                return fail(L"--sheet needs a file name");
            options.sheet = value;
        } else if (name == L"--settings") {
            if (!take_value() || value.empty())
                return fail(L"--settings needs a file name");
            std::wstring error;
            if (!ReadSettingsFile(value, &options.settings, &error))
                return fail(error);
        } else if (name == L"--plugin") {
            if (!take_value() || value.empty())
                return fail(L"--plugin needs the path of a pvw.dll");
            options.plugin = value;
        } else {
            return fail(L"unknown option '" + name + L"' (see --help)");
        }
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
