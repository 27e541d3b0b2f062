#pragma once
// Runs pvw-render.exe (beside the test program) in a directory of its own, as a user would.
#include "support/scratch_folder.h"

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
class ScratchDirectory : public testsupport::ScratchFolder {
public:
    ScratchDirectory() : testsupport::ScratchFolder(L"pvw-render-test-") {}
    void Write(const std::wstring& name, const std::string& bytes) const;
};

// Starts the tool with the arguments (each quoted for CommandLineToArgvW) in the directory.
ToolRun RunTool(const std::vector<std::wstring>& arguments, const std::wstring& directory);

} // namespace rendertest
