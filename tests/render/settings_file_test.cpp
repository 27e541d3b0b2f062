// Settings as text: single KEY=VALUE arguments and settings files.
#include "settings_file.h"

#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace {

using pvwrender::ParseSetting;
using pvwrender::ParseSettingsText;
using pvwrender::Setting;
using pvwrender::Settings;

// Only the first = divides key from value, so text=a=b gives the key text and the value a=b. The
// value is kept byte for byte: an empty one is a valid setting, and spaces at either end belong to
// it, since they would be part of the printed text.
TEST(ParseSetting, SplitsAtTheFirstEqualsAndKeepsTheValueWhole) {
    const struct {
        const wchar_t* text;
        Setting expected;
    } cases[] = {
        {L"color=cyan", {PVW_KEY_COLOR, PVW_COLOR_CYAN}},
        {L"text=", {PVW_KEY_TEXT, L""}},
        {L"text=a=b", {PVW_KEY_TEXT, L"a=b"}},
        {L"text= two words ", {PVW_KEY_TEXT, L" two words "}},
        {L"cc_copyguard_text=\u793E\u5916\u79D8", {PVW_HOST_KEY_TEXT, L"\u793E\u5916\u79D8"}},
    };
    for (const auto& c : cases) {
        Setting setting;
        std::wstring error;
        EXPECT_TRUE(ParseSetting(c.text, &setting, &error)) << c.text;
        EXPECT_EQ(setting, c.expected) << c.text;
    }
}

// An empty key is refused although an empty value is not, and a key with a space or tab before or
// after it is refused rather than trimmed. Each refusal must explain itself in one line, so the
// message may hold no line feed.
TEST(ParseSetting, RejectsWhatIsNotKeyEqualsValue) {
    for (const wchar_t* text : {L"cyan", L"", L"=cyan", L"color =cyan", L"\tcolor=cyan"}) {
        Setting setting;
        std::wstring error;
        EXPECT_FALSE(ParseSetting(text, &setting, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(error.find(L'\n'), std::wstring::npos) << text;
    }
}

TEST(ParseSettingsText, ReadsLinesInOrderSkippingCommentsAndBlanks) {
    // The sample mixes what an editor may leave behind: a UTF-8 byte order mark, CRLF and LF
    // endings, and a last line without an ending. A # begins a comment only as the first character
    // after any indentation; later in a line it is part of the value.
    const std::string text =
        "\xEF\xBB\xBF"
        "# a comment\r\n"
        "color=cyan\r\n"
        "\n"
        "   \t\n"
        "  # indented comment\n"
        "cc_copyguard_text=\xE7\xA4\xBE\xE5\xA4\x96\xE7\xA7\x98 #not a comment\n"
        "color=black\n"
        "density=";
    // The list starts with an entry to show that parsing appends to what the caller holds. Both
    // color lines must come through in file order, because repeated keys are not merged at this
    // stage.
    Settings settings{{L"first", L"1"}};
    std::wstring error;
    ASSERT_TRUE(ParseSettingsText(text, &settings, &error)) << pvwhost::ToUtf8(error);
    const Settings expected{{L"first", L"1"},
                            {PVW_KEY_COLOR, PVW_COLOR_CYAN},
                            {PVW_HOST_KEY_TEXT, L"\u793E\u5916\u79D8 #not a comment"},
                            {PVW_KEY_COLOR, PVW_COLOR_BLACK},
                            {PVW_KEY_DENSITY, L""}};
    EXPECT_EQ(settings, expected);
}

TEST(ParseSettingsText, NamesTheBadLineAndAddsNothing) {
    const struct {
        std::string text;
        const wchar_t* line;
    } cases[] = {
        {"color=cyan\nnot a setting\n", L"line 2:"},
        {"color=cyan\n\n# fine\ntext=\xC3\x28\n", L"line 4:"}, // broken UTF-8
        {std::string("text=a\0b\n", 9), L"line 1:"},
        {"=cyan\n", L"line 1:"},
    };
    for (const auto& c : cases) {
        Settings settings;
        std::wstring error;
        EXPECT_FALSE(ParseSettingsText(c.text, &settings, &error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the line number.
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.text;
        EXPECT_TRUE(settings.empty()) << c.text;
    }
}

TEST(ReadSettingsFile, ReadsAFileAndNamesAMissingOne) {
    wchar_t directory[MAX_PATH];
    wchar_t path[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, directory), 0u);
    // With 0 as the unique number, the call also creates the file, which reserves the name; the
    // write below then replaces its empty content.
    ASSERT_NE(GetTempFileNameW(directory, L"pvw", 0, path), 0u);
    FILE* file = _wfopen(path, L"wb");
    ASSERT_NE(file, nullptr);
    std::fputs("color=magenta\n# done\n", file);
    std::fclose(file);

    Settings settings;
    std::wstring error;
    EXPECT_TRUE(pvwrender::ReadSettingsFile(path, &settings, &error));
    EXPECT_EQ(settings, (Settings{{PVW_KEY_COLOR, PVW_COLOR_MAGENTA}}));
    DeleteFileW(path);

    // The successful read filled the list, so it is emptied here to let the last check show that
    // neither failed read added anything. The second failure comes from a path that exists but is
    // a folder.
    settings.clear();
    EXPECT_FALSE(pvwrender::ReadSettingsFile(path, &settings, &error));
    EXPECT_NE(error.find(path), std::wstring::npos);
    EXPECT_FALSE(pvwrender::ReadSettingsFile(directory, &settings, &error));
    EXPECT_TRUE(settings.empty());
}

} // namespace
