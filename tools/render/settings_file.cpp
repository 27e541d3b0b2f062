#include "settings_file.h"

#include <windows.h>

#include <cstdio>
#include <memory>

namespace pvwrender {

namespace {

// A settings file holds a dozen lines; anything this big is the wrong file.
constexpr long kMaxSettingsFileBytes = 1 << 20;

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Blanks may come before the '#', but after other text it is part of the setting: "text=a#b" keeps
// it. An empty line counts as blank.
bool IsBlankOrComment(const std::wstring& line) {
    for (const wchar_t c : line) {
        if (c == L'#')
            return true;
        if (!IsBlank(c))
            return false;
    }
    return true;
}

// Strict UTF-8: a malformed line is reported rather than shown as replacement characters.
bool DecodeUtf8(const std::string& bytes, std::wstring* text) {
    text->clear();
    // MultiByteToWideChar treats a length of 0 as an error, so empty input is answered first.
    if (bytes.empty())
        return true;
    const int size = static_cast<int>(bytes.size());
    const int n =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (n <= 0)
        return false;
    text->resize(static_cast<std::size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, text->data(),
                               n) == n;
}

// unique_ptr doesn't call this for a null pointer, so a failed open never reaches fclose.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

bool ParseSetting(const std::wstring& text, Setting* setting, std::wstring* error) {
    const std::size_t equals = text.find(L'=');
    if (equals == std::wstring::npos) {
        *error = L"'" + text + L"' is not KEY=VALUE";
        return false;
    }
    if (equals == 0) {
        *error = L"'" + text + L"' has no key before '='";
        return false;
    }
    // "a=b=c" gives the key "a" and the value "b=c". Blanks are refused, not trimmed, so an
    // indented setting fails too.
    const std::wstring key = text.substr(0, equals);
    for (const wchar_t c : key) {
        if (IsBlank(c)) {
            *error =
                L"the key '" + key + L"' holds white space (write KEY=VALUE, no spaces around '=')";
            return false;
        }
    }
    setting->key = key;
    setting->value = text.substr(equals + 1);
    return true;
}

bool ParseSettingsText(const std::string& utf8, Settings* settings, std::wstring* error) {
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t start =
        utf8.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
    Settings parsed;
    // The bound includes the size itself, so "a=1\n" takes a second pass with an empty line, which
    // is skipped as blank. Empty input takes one such pass.
    for (int number = 1; start <= utf8.size(); ++number) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string::npos)
            end = utf8.size();
        std::string bytes = utf8.substr(start, end - start);
        start = end + 1;
        // Drops the '\r' of a CRLF line end, which would otherwise become part of the value.
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();

        const std::wstring where = L"line " + std::to_wstring(number) + L": ";
        std::wstring line;
        if (!DecodeUtf8(bytes, &line)) {
            *error = where + L"not valid UTF-8";
            return false;
        }
        // NUL is valid UTF-8 and passes the decoder, so it needs its own test. Both tests come
        // before the comment check and so apply to comment lines too.
        if (line.find(L'\0') != std::wstring::npos) {
            *error = where + L"holds a NUL character";
            return false;
        }
        if (IsBlankOrComment(line))
            continue;
        Setting setting;
        std::wstring reason;
        if (!ParseSetting(line, &setting, &reason)) {
            *error = where + reason;
            return false;
        }
        parsed.push_back(std::move(setting));
    }
    // Lines are gathered in a local list and appended only here, which keeps a failure halfway
    // from leaving some of them behind.
    settings->insert(settings->end(), parsed.begin(), parsed.end());
    return true;
}

bool ReadSettingsFile(const std::wstring& path, Settings* settings, std::wstring* error) {
    const std::wstring name = L"settings file '" + path + L"'";
    std::unique_ptr<FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
    if (!file) {
        *error = L"cannot read " + name;
        return false;
    }
    std::string bytes;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, got);
        // Checked after each block, so at most one block beyond the limit is held; a file of
        // exactly 1 MiB passes.
        if (bytes.size() > static_cast<std::size_t>(kMaxSettingsFileBytes)) {
            *error = name + L" is larger than 1 MiB";
            return false;
        }
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(file.get())) {
        *error = L"cannot read " + name;
        return false;
    }
    std::wstring reason;
    if (!ParseSettingsText(bytes, settings, &reason)) {
        *error = name + L", " + reason;
        return false;
    }
    return true;
}

} // namespace pvwrender
