// pvw-render: paints previews through pvw.dll, as a host does, and writes them as PNG.
#include "arguments.h"
#include "contact_sheet.h"
#include "default_settings.h"
#include "preview_paint.h"

#include "pvw_host.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

// Exit codes: 2 when the arguments don't parse, 1 when loading, painting or saving fails, 0
// otherwise.
constexpr int kUsageError = 2;
constexpr int kRenderError = 1;

void Print(FILE* stream, const std::wstring& text) {
    const std::string bytes = pvwhost::ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    // Flushed at once, so the text is out even if the process dies later.
    std::fflush(stream);
}

// Hands the code back so that a caller can report and return in one statement.
int Fail(int code, const std::wstring& message) {
    Print(stderr, L"pvw-render: " + message + L"\n");
    return code;
}

bool Save(const std::wstring& path, const pvwhost::DibCanvas& canvas, std::wstring* error) {
    std::string reason;
    if (pvwhost::WritePng(path, canvas, &reason))
        return true;
    *error = L"cannot write '" + path + L"': " + pvwhost::FromUtf8(reason);
    return false;
}

// The plug-in asked for, as a full path: LoadLibrary would look for a bare name elsewhere first.
std::wstring PluginPath(const pvwrender::RenderOptions& options) {
    if (options.plugin.empty())
        return pvwhost::PluginLibrary::DefaultPath();
    // With no buffer the call returns the size needed, terminating null included; the second call
    // returns the length without it. For "C:\a.dll" that is 9, then 8, and the resize below drops
    // the spare character.
    const DWORD size = GetFullPathNameW(options.plugin.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(options.plugin.c_str(), size, full.data(), nullptr);
    // Zero is a failure, and a length not below the size means the path no longer fits, as when
    // the current directory changed between the calls. Either way the path is used as it was
    // given.
    if (length == 0 || length >= size)
        return options.plugin;
    full.resize(length);
    return full;
}

// Doesn't construct a PluginLibrary. A file without version text gives a message in its place, and
// the exit code is still 0.
int PrintVersion(const pvwrender::RenderOptions& options) {
    const std::wstring plugin = PluginPath(options);
    const std::wstring version = pvwhost::FileVersionText(plugin);
    Print(stdout, L"pvw-render " PVW_VERSION_STRING L"\n" +
                      (version.empty() ? L"pvw.dll: no version information in '" + plugin + L"'"
                                       : L"pvw.dll " + version + L" (" + plugin + L")") +
                      L"\n");
    return 0;
}

// The single preview comes before the contact sheet, and the first failure ends the run, so a
// preview already saved stays on disk when the sheet then fails.
int Render(const pvwrender::RenderOptions& options) {
    const pvwrender::Settings settings = pvwrender::SettingsToSend(options);
    const std::wstring plugin = PluginPath(options);
    const pvwhost::PluginLibrary library(plugin);
    if (!library.ok())
        return Fail(kRenderError, L"cannot load '" + plugin + L"' or find its exports");
    std::wstring error;

    // Skipped only when a sheet is asked for without an explicit output path. No sheet gives the
    // preview alone; a sheet and an output path give both.
    if (options.sheet.empty() || options.out_given) {
        const pvwhost::DibCanvas canvas(options.width, options.height);
        if (!canvas.ok())
            return Fail(kRenderError, L"cannot create a bitmap of " +
                                          std::to_wstring(options.width) + L"x" +
                                          std::to_wstring(options.height) + L" pixels");
        const pvwhost::PreviewObject object(library);
        if (!object)
            return Fail(kRenderError, L"the plug-in made no preview object");
        // Save runs only after a successful paint, so a failed paint leaves an existing output
        // file untouched. Whichever step failed has filled in the error.
        if (!pvwrender::PaintSettings(library, object, settings, canvas, &error) ||
            !Save(options.out, canvas, &error))
            return Fail(kRenderError, error);
    }

    if (!options.sheet.empty()) {
        const auto sheet = pvwrender::RenderContactSheet(library, settings, &error);
        if (!sheet || !Save(options.sheet, *sheet, &error))
            return Fail(kRenderError, error);
    }
    return 0;
}

} // namespace

int main() {
    // A crash reports and exits instead of waiting at a dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    // UTF-8 bytes as they are, and plain line ends under Wine.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const pvwrender::ParsedArguments parsed =
        pvwrender::ParseArguments(pvwhost::CommandLineArguments());
    if (!parsed.ok)
        return Fail(kUsageError, parsed.error);
    // Help is tested before version, so help wins when both are set.
    if (parsed.options.help) {
        Print(stdout, pvwrender::UsageText());
        return 0;
    }
    if (parsed.options.version)
        return PrintVersion(parsed.options);
    return Render(parsed.options);
}
