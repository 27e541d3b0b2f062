#pragma once
// Runs pvw-render.exe (beside the test program) in a directory of its own, as a user would.
#include <string>
#include <vector>

namespace rendertest {

struct ToolRun {
    bool started = false;
    unsigned long exit_code = 0;
    std::string out; // standard output, UTF-8
    std::string err; // standard error, UTF-8
};

// A fresh directory under the temporary folder, removed with what it holds.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::wstring& path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
    // The names of the files in it, sorted.
    std::vector<std::wstring> Files() const;
    void Write(const std::wstring& name, const std::string& bytes) const;

private:
    std::wstring path_;
};

// Starts the tool with the arguments (each quoted for CommandLineToArgvW) in the directory.
ToolRun RunTool(const std::vector<std::wstring>& arguments, const std::wstring& directory);

} // namespace rendertest
