// The command line of pvw-render.exe, parsed without running anything.
#include "arguments.h"
#include "default_settings.h"

#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace {

using pvwrender::ParseArguments;
using pvwrender::Settings;

// A settings file that lives as long as the test.
class SettingsFile {
public:
    // GetTempFileNameW with 0 picks an unused name and creates the file, which the destructor
    // deletes. Binary mode keeps each line end a bare \n, and the file is closed here so that the
    // parser can open it and finds all of the text.
    explicit SettingsFile(const char* contents) {
        wchar_t directory[MAX_PATH];
        wchar_t path[MAX_PATH];
        GetTempPathW(MAX_PATH, directory);
        GetTempFileNameW(directory, L"pvw", 0, path);
        path_ = path;
        FILE* file = _wfopen(path, L"wb");
        std::fputs(contents, file);
        std::fclose(file);
    }
    ~SettingsFile() { DeleteFileW(path_.c_str()); }
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};

TEST(ParseArguments, NothingGivenMeansTheDefaults) {
    const auto parsed = ParseArguments({});
    ASSERT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.options.settings.empty());
    // The parsed settings stay empty; the defaults come in only when SettingsToSend is asked for
    // the list.
    EXPECT_EQ(pvwrender::SettingsToSend(parsed.options), pvwrender::DefaultSettings());
    EXPECT_EQ(parsed.options.width, 320);
    EXPECT_EQ(parsed.options.height, 440);
    EXPECT_EQ(parsed.options.out, L"preview.png");
    // Tells a name the user gave from the default one, even if the two are the same text.
    EXPECT_FALSE(parsed.options.out_given);
    EXPECT_TRUE(parsed.options.sheet.empty());
    EXPECT_TRUE(parsed.options.plugin.empty());
    EXPECT_FALSE(parsed.options.help);
    EXPECT_FALSE(parsed.options.version);
    EXPECT_FALSE(parsed.options.no_defaults);
}

TEST(ParseArguments, SettingsFileEntriesTakeTheirPlaceAmongTheArguments) {
    const SettingsFile file("color=cyan\n# comment\ntext=from file\n");
    const auto parsed =
        ParseArguments({L"text=first", L"--settings", file.path(), L"color=black", L"text=last"});
    ASSERT_TRUE(parsed.ok);
    // The file's entries land between the arguments around --settings, its comment line adds
    // nothing, and repeated keys are all kept in order rather than merged.
    const Settings expected{{PVW_KEY_TEXT, L"first"},
                            {PVW_KEY_COLOR, PVW_COLOR_CYAN},
                            {PVW_KEY_TEXT, L"from file"},
                            {PVW_KEY_COLOR, PVW_COLOR_BLACK},
                            {PVW_KEY_TEXT, L"last"}};
    EXPECT_EQ(parsed.options.settings, expected);
}

TEST(ParseArguments, GivenSettingsApplyOverTheDefaultsUnlessOnlyTheyAreAskedFor) {
    const auto over = ParseArguments({L"color=cyan", L"cc_copyguard_text=DRAFT"});
    ASSERT_TRUE(over.ok);
    const Settings sent = pvwrender::SettingsToSend(over.options);
    // An unchanged count means that the two given settings replaced defaults instead of being
    // added behind them.
    EXPECT_EQ(sent.size(), pvwrender::DefaultSettings().size());
    EXPECT_NE(
        std::find(sent.begin(), sent.end(), pvwrender::Setting{PVW_KEY_COLOR, PVW_COLOR_CYAN}),
        sent.end());
    // A default that was not given a new value is still sent.
    EXPECT_NE(
        std::find(sent.begin(), sent.end(), pvwrender::Setting{PVW_KEY_DOCUMENTSIZE_X, L"2100"}),
        sent.end());

    // --no-defaults holds for the whole command line wherever it stands, so the setting before it
    // counts as well. Both colours are sent, since nothing is merged without the defaults.
    const auto only = ParseArguments({L"color=cyan", L"--no-defaults", L"color=black"});
    ASSERT_TRUE(only.ok);
    EXPECT_EQ(pvwrender::SettingsToSend(only.options),
              (Settings{{PVW_KEY_COLOR, PVW_COLOR_CYAN}, {PVW_KEY_COLOR, PVW_COLOR_BLACK}}));

    const SettingsFile empty("# nothing\n");
    // A file with only a comment and no defaults is valid input that leaves an empty list, not a
    // parse error.
    const auto nothing = ParseArguments({L"--settings=" + empty.path(), L"--no-defaults"});
    ASSERT_TRUE(nothing.ok);
    EXPECT_TRUE(pvwrender::SettingsToSend(nothing.options).empty());
}

TEST(ParseArguments, OptionsTakeTheirValueAfterASpaceOrAnEquals) {
    // Neither --help nor --version ends the parsing: options after them are still read, and both
    // flags can be set at once. The name with a space shows that an argument is taken whole.
    const auto parsed =
        ParseArguments({L"--size", L"200x150", L"--out=a b.png", L"--sheet", L"sheet.png",
                        L"--help", L"--plugin=..\\x64\\pvw.dll", L"--version"});
    ASSERT_TRUE(parsed.ok) << pvwhost::ToUtf8(parsed.error);
    EXPECT_EQ(parsed.options.width, 200);
    EXPECT_EQ(parsed.options.height, 150);
    EXPECT_EQ(parsed.options.out, L"a b.png");
    EXPECT_TRUE(parsed.options.out_given);
    EXPECT_EQ(parsed.options.sheet, L"sheet.png");
    EXPECT_EQ(parsed.options.plugin, L"..\\x64\\pvw.dll");
    EXPECT_TRUE(parsed.options.help);
    EXPECT_TRUE(parsed.options.version);
}

// Both limits are allowed. Leading zeros do not mean octal, so 0640 is 640, and a capital X
// separates as well as a small one.
TEST(ParseArguments, SizesFromOnePixelToTheLimit) {
    const struct {
        const wchar_t* text;
        int width, height;
    } cases[] = {{L"1x1", 1, 1}, {L"4096x4096", 4096, 4096}, {L"0640X0480", 640, 480}};
    for (const auto& c : cases) {
        int width = 0, height = 0;
        std::wstring error;
        EXPECT_TRUE(pvwrender::ParseSize(c.text, &width, &height, &error)) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

TEST(ParseArguments, BadInputGivesOneLineThatSaysWhat) {
    // Each message is matched by a part of it. A size made only of digits is out of range however
    // long it is, even with twenty nines, which no 64-bit integer holds; signs, blanks and missing
    // numbers make it malformed. 0x440 is width 0 and height 440, not a hexadecimal number. An
    // option with nothing after its equals sign counts as one without a value.
    const struct {
        std::vector<std::wstring> arguments;
        const wchar_t* says;
    } cases[] = {
        {{L"--bogus"}, L"unknown option '--bogus'"},
        {{L"-x"}, L"unknown option '-x'"},
        {{L"--help=yes"}, L"--help takes no value"},
        {{L"--version=1"}, L"--version takes no value"},
        {{L"--no-defaults=yes"}, L"--no-defaults takes no value"},
        {{L"--plugin"}, L"--plugin needs the path"},
        {{L"--size"}, L"--size needs WxH"},
        {{L"--size", L"0x440"}, L"out of range"},
        {{L"--size", L"320x0"}, L"out of range"},
        {{L"--size", L"4097x10"}, L"1 to 4096 pixels"},
        {{L"--size", L"100000x100000"}, L"out of range"},
        {{L"--size", L"99999999999999999999x1"}, L"out of range"},
        {{L"--size", L"-5x5"}, L"malformed size"},
        {{L"--size", L"320"}, L"malformed size"},
        {{L"--size", L"320x"}, L"malformed size"},
        {{L"--size", L"x440"}, L"malformed size"},
        {{L"--size", L"320 x440"}, L"malformed size"},
        {{L"--size", L"+320x440"}, L"malformed size"},
        {{L"--out"}, L"--out needs a file name"},
        {{L"--out="}, L"--out needs a file name"},
        {{L"--sheet"}, L"--sheet needs a file name"},
        {{L"--settings"}, L"--settings needs a file name"},
        {{L"--settings", L"Z:\\no\\such\\settings.txt"}, L"cannot read settings file"},
        {{L"color=cyan", L"cyan"}, L"'cyan' is not KEY=VALUE"},
        {{L"=cyan"}, L"no key"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseArguments(c.arguments);
        const std::string shown = pvwhost::ToUtf8(parsed.error);
        EXPECT_FALSE(parsed.ok) << pvwhost::ToUtf8(c.arguments.front());
        EXPECT_NE(parsed.error.find(c.says), std::wstring::npos) << shown;
        // The message carries no line end of its own, so whoever prints it can add exactly one.
        EXPECT_EQ(parsed.error.find(L'\n'), std::wstring::npos) << shown;
    }
}

TEST(ParseArguments, ABadSettingsFileLineIsNamedWithTheFile) {
    // Lines are counted from 1: the first is a good setting, and the second has no equals sign.
    const SettingsFile file("color=cyan\ncyan\n");
    const auto parsed = ParseArguments({L"--settings", file.path()});
    ASSERT_FALSE(parsed.ok);
    EXPECT_NE(parsed.error.find(file.path()), std::wstring::npos);
    EXPECT_NE(parsed.error.find(L"line 2"), std::wstring::npos);
}

} // namespace
