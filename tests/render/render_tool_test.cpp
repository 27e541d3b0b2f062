// pvw-render.exe run as a user runs it: exit code, messages, and the files it leaves.
#include "contact_sheet.h"
#include "default_settings.h"
#include "preview_paint.h"
#include "render/tool_process.h"
#include "settings_merge.h"
#include "support/child_process.h"

#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

using rendertest::RunTool;
using rendertest::ScratchDirectory;

// A picture of 0 by 0 without pixels stands for data that could not be decoded.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB
};

// Asks the decoder for 3 channels whatever the file holds, so each pixel is three bytes in the
// order red, green, blue. They are packed into one number, the form in which a canvas snapshot can
// be compared with them directly; red 255 alone gives 0x00FF0000.
Picture DecodePng(const std::string& bytes) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load_from_memory(
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
        &picture.width, &picture.height, &channels, 3);
    if (data == nullptr)
        return {};
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.pixels.push_back((data[i * 3] << 16) | (data[i * 3 + 1] << 8) | data[i * 3 + 2]);
    // The decoder allocated the buffer, so its own function has to release it; the pixels have
    // been copied by now.
    stbi_image_free(data);
    return picture;
}

// Paints the reference picture inside the test process, without the tool or a PNG in between. The
// object is built on the library, so the library is declared first and thus destroyed last.
std::vector<std::uint32_t> PaintInProcess(const pvwrender::Settings& settings, int width,
                                          int height) {
    pvwhost::PluginLibrary library;
    pvwhost::PreviewObject object(library);
    pvwhost::DibCanvas canvas(width, height);
    std::wstring error;
    EXPECT_TRUE(pvwrender::PaintSettings(library, object, settings, canvas, &error));
    return canvas.Snapshot();
}

TEST(RenderTool, BadInputFailsWithOneLineAndLeavesNoFile) {
    const struct {
        std::vector<std::wstring> arguments;
        const char* says;
    } cases[] = {
        {{L"--bogus"}, "unknown option '--bogus'"},
        {{L"--size", L"0x440"}, "out of range"},
        {{L"--size", L"100000x100000"}, "1 to 4096 pixels"},
        {{L"--size", L"big"}, "malformed size 'big'"},
        {{L"documentsize_x=2100", L"CONFIDENTIAL"}, "'CONFIDENTIAL' is not KEY=VALUE"},
        {{L"--settings", L"missing.txt"}, "cannot read settings file 'missing.txt'"},
        {{L"--settings", L"bad.txt"}, "line 2"},
        {{L"--out", L"no\\such\\folder\\out.png"}, "cannot write 'no\\such\\folder\\out.png'"},
        {{L"--sheet", L"no\\such\\folder\\sheet.png"}, "cannot write"},
        // An empty list is nothing to paint: the plug-in answers 0.
        {{L"--settings", L"empty.txt", L"--no-defaults", L"--out", L"out.png"}, "painted nothing"},
        {{L"--plugin", L"no-such.dll"}, "cannot load '"},
    };
    for (const auto& c : cases) {
        ScratchDirectory directory;
        directory.Write(L"bad.txt", "color=cyan\ncyan\n");
        directory.Write(L"empty.txt", "# nothing here\n");
        // Taken after the two input files are written, so that only what the tool leaves behind
        // can make a difference. Each case gets a directory of its own.
        const auto before = directory.Files();
        const auto run = RunTool(c.arguments, directory.path());
        ASSERT_TRUE(run.started);
        EXPECT_NE(run.exit_code, 0u) << c.says;
        // rfind with position 0 looks only at the start, so this asks whether the message begins
        // with the program's name.
        EXPECT_EQ(run.err.rfind("pvw-render: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // For an empty string size() - 1 wraps round to npos, which is also what find returns, so
        // the next check would pass with no message at all.
        ASSERT_FALSE(run.err.empty());
        // The first line end is also the last character, so there is exactly one line and it is
        // complete.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_EQ(directory.Files(), before) << c.says;
    }
}

TEST(RenderTool, WritesTheDefaultPictureAsAHostPaintsIt) {
    ScratchDirectory directory;
    const auto run = RunTool({L"--size", L"200x150", L"--out", L"out.png"}, directory.path());
    ASSERT_EQ(run.exit_code, 0u) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    // The full listing is compared, so a leftover temporary file would fail the test too.
    EXPECT_EQ(directory.Files(), std::vector<std::wstring>{L"out.png"});

    const Picture picture = DecodePng(ReadWholeFile(directory.File(L"out.png")));
    EXPECT_EQ(picture.width, 200);
    EXPECT_EQ(picture.height, 150);
    // Compared inside EXPECT_TRUE, so that a failure does not print the values of 30000 pixels.
    EXPECT_TRUE(picture.pixels == PaintInProcess(pvwrender::DefaultSettings(), 200, 150));
}

TEST(RenderTool, SettingsGivenChangeTheDefaultPictureOnlyWhereTheySay) {
    ScratchDirectory directory;
    // The same two settings as on the command line below; the two lists must be changed together.
    const pvwrender::Settings given{{PVW_KEY_COLOR, PVW_COLOR_CYAN}, {PVW_HOST_KEY_TEXT, L"DRAFT"}};
    const auto run = RunTool({L"color=cyan", L"cc_copyguard_text=DRAFT", L"--size", L"160x220"},
                             directory.path());
    ASSERT_EQ(run.exit_code, 0u) << run.err;
    const auto pixels = DecodePng(ReadWholeFile(directory.File(L"preview.png"))).pixels;
    // The expected picture comes from the defaults with the given settings applied over them. The
    // two checks after it make sure this match means something: the picture must differ from the
    // defaults alone and from the given settings alone.
    EXPECT_TRUE(pixels == PaintInProcess(pvwrender::ApplyOver(pvwrender::DefaultSettings(), given),
                                         160, 220));
    EXPECT_TRUE(pixels != PaintInProcess(pvwrender::DefaultSettings(), 160, 220));
    EXPECT_TRUE(pixels != PaintInProcess(given, 160, 220)); // what only the two would paint
}

TEST(RenderTool, PaintsWithThePlugInItIsGivenFromTheCurrentDirectory) {
    ScratchDirectory directory;
    ASSERT_TRUE(CreateDirectoryW(directory.File(L"other").c_str(), nullptr));
    const std::wstring copy = directory.File(L"other\\pvw.dll");
    // TRUE makes the copy fail if the target already exists, so the tool is sure to load the copy
    // made here.
    ASSERT_TRUE(CopyFileW(pvwhost::PluginLibrary::DefaultPath().c_str(), copy.c_str(), TRUE));
    const auto run =
        RunTool({L"--plugin", L"other\\pvw.dll", L"--size", L"120x90", L"--out", L"other\\out.png"},
                directory.path());
    EXPECT_EQ(run.exit_code, 0u) << run.err;
    EXPECT_TRUE(DecodePng(ReadWholeFile(directory.File(L"other\\out.png"))).pixels ==
                PaintInProcess(pvwrender::DefaultSettings(), 120, 90));
    // The files go first, because RemoveDirectoryW removes only an empty directory.
    DeleteFileW(directory.File(L"other\\out.png").c_str());
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(directory.File(L"other").c_str());
}

TEST(RenderTool, VersionNamesThisProgramAndThePlugIn) {
    ScratchDirectory directory;
    const auto run = RunTool({L"--version"}, directory.path());
    EXPECT_EQ(run.exit_code, 0u);
    // The output must start with the program's version line and then the plug-in's, both with the
    // version this test was built with. What follows the opening bracket is left open.
    EXPECT_EQ(
        run.out.rfind("pvw-render " PVW_VERSION_STRING "\npvw.dll " PVW_VERSION_STRING " (", 0), 0u)
        << run.out;
    EXPECT_TRUE(run.err.empty());
    // Asking for the version paints nothing, so the default preview.png must not appear.
    EXPECT_TRUE(directory.Files().empty());
}

TEST(RenderTool, DefaultOutputIsPreviewPngInTheCurrentDirectory) {
    ScratchDirectory directory;
    const auto run = RunTool({}, directory.path());
    ASSERT_EQ(run.exit_code, 0u) << run.err;
    const Picture picture = DecodePng(ReadWholeFile(directory.File(L"preview.png")));
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 440);
}

// Sends the same text by two routes, as an argument and through a UTF-8 settings file, and expects
// the same picture. A conversion that lost the characters on the way would typically leave
// question marks, so a picture of three of those must look different.
TEST(RenderTool, JapaneseArgumentsArriveIntact) {
    ScratchDirectory directory;
    const std::wstring text = L"\u793E\u5916\u79D8"; // three kanji
    directory.Write(L"japanese.txt",
                    "cc_copyguard_text=" + pvwhost::ToUtf8(text) +
                        "\ncc_copyguard_size=60\ndocumentsize_x=2100\ndocumentsize_y=2970\n");
    // Repeats the size and page settings of the file, so that the two runs differ only in how the
    // text arrives.
    const std::vector<std::wstring> page{L"cc_copyguard_size=60", L"documentsize_x=2100",
                                         L"documentsize_y=2970"};
    // Runs the tool with the given text and output name and returns its exit code.
    auto with_text = [&](const std::wstring& shown, const wchar_t* out) {
        std::vector<std::wstring> arguments{L"cc_copyguard_text=" + shown};
        arguments.insert(arguments.end(), page.begin(), page.end());
        arguments.insert(arguments.end(), {L"--out", out});
        return RunTool(arguments, directory.path()).exit_code;
    };
    ASSERT_EQ(with_text(text, L"argument.png"), 0u);
    ASSERT_EQ(with_text(L"???", L"question.png"), 0u);
    ASSERT_EQ(RunTool({L"--settings", L"japanese.txt", L"--out", L"file.png"}, directory.path())
                  .exit_code,
              0u);
    // Compared as pictures: a failure should not print PNG bytes.
    const auto argument = DecodePng(ReadWholeFile(directory.File(L"argument.png"))).pixels;
    // Two pictures that failed to decode would both be empty and compare as equal, so this has to
    // hold first.
    ASSERT_FALSE(argument.empty());
    EXPECT_TRUE(argument == DecodePng(ReadWholeFile(directory.File(L"file.png"))).pixels);
    EXPECT_TRUE(argument != DecodePng(ReadWholeFile(directory.File(L"question.png"))).pixels);
}

// Without --out the single preview is left out when a sheet is asked for, so no preview.png may
// stand beside it.
TEST(RenderTool, SheetAloneWritesOnlyTheSheet) {
    ScratchDirectory directory;
    const auto run = RunTool({L"--sheet", L"sheet.png"}, directory.path());
    ASSERT_EQ(run.exit_code, 0u) << run.err;
    EXPECT_EQ(directory.Files(), std::vector<std::wstring>{L"sheet.png"});
    const Picture sheet = DecodePng(ReadWholeFile(directory.File(L"sheet.png")));
    const SIZE size = pvwrender::ContactSheetSize();
    EXPECT_EQ(sheet.width, size.cx);
    EXPECT_EQ(sheet.height, size.cy);
}

// Help that was asked for is a success: exit code 0, the text on standard output, nothing on the
// error stream and no picture written.
TEST(RenderTool, HelpGoesToStandardOutput) {
    ScratchDirectory directory;
    const auto run = RunTool({L"--help"}, directory.path());
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.out.rfind("Usage: pvw-render", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("cc_copyguard_text=CONFIDENTIAL"), std::string::npos);
    EXPECT_TRUE(run.err.empty());
    EXPECT_TRUE(directory.Files().empty());
}

} // namespace
