/*
 * Runs the render tool as a child process and collects its exit code and everything it printed.
 * RunTool sends the child's output and error streams to two files next to the scratch directory,
 * waits for the child to end, closes the handles, and then reads and deletes the files. Using
 * files rather than pipes means the child can't block on a full pipe while the parent waits.
 * ScratchDirectory::Write puts input files in place beforehand.
 */
#include "tool_process.h"

#include "handles/kernel_handles.h"
#include "pvw_host.h"
#include "support/child_process.h"

#include <windows.h>

#include <cstdio>

namespace rendertest {

namespace {

// The security attributes mark the handle as inheritable; without that the child could not use it
// as a standard stream.
HANDLE InheritableFile(const std::wstring& path, DWORD access, DWORD creation) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::wstring ToolPath() {
    return pvwhost::BesideProgram(L"pvw-render.exe");
}

} // namespace

// Binary mode writes the bytes exactly as given, so line endings, byte order marks and broken
// UTF-8 reach the tool unchanged. If the file can't be opened, nothing is written and no error is
// reported.
void ScratchDirectory::Write(const std::wstring& name, const std::string& bytes) const {
    FILE* file = _wfopen(File(name).c_str(), L"wb");
    if (file == nullptr)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// When the process can't be started, started is false and exit_code keeps its initial 0, so check
// started before trusting the code.
ToolRun RunTool(const std::vector<std::wstring>& arguments, const std::wstring& directory) {
    ToolRun run;
    // Output goes to files beside the test's scratch directory, not into it.
    const std::wstring out_path = directory + L".stdout";
    const std::wstring err_path = directory + L".stderr";
    {
        const pvw::unique_file out(InheritableFile(out_path, GENERIC_WRITE, CREATE_ALWAYS));
        const pvw::unique_file err(InheritableFile(err_path, GENERIC_WRITE, CREATE_ALWAYS));
        const pvw::unique_file in(InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING));

        std::wstring command = QuoteArgument(ToolPath());
        for (const std::wstring& argument : arguments)
            command += L" " + QuoteArgument(argument);

        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in.get();
        startup.hStdOutput = out.get();
        startup.hStdError = err.get();
        PROCESS_INFORMATION process{};
        // CreateProcessW may modify the command line, so it gets the string's writable buffer.
        // With no separate program name, the program is taken from the first quoted argument.
        // Handle inheritance must be on for the three streams to reach the child.
        run.started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                     directory.c_str(), &startup, &process) != 0;
        const pvw::unique_kernel_handle thread(run.started ? process.hThread : nullptr);
        const pvw::unique_kernel_handle child(run.started ? process.hProcess : nullptr);
        if (run.started) {
            // A hung tool fails the test instead of holding it.
            if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
                TerminateProcess(process.hProcess, 0xDEAD);
                // Termination is only requested by the call above. Waiting again ensures the exit
                // code is final and the child no longer holds the output files.
                WaitForSingleObject(process.hProcess, INFINITE);
            }
            GetExitCodeProcess(process.hProcess, &run.exit_code);
        }
    }
    // The handles were closed at the end of the block above. They don't share delete access, so
    // the deletions below would fail while one was still open.
    run.out = ReadWholeFile(out_path);
    run.err = ReadWholeFile(err_path);
    DeleteFileW(out_path.c_str());
    DeleteFileW(err_path.c_str());
    return run;
}

} // namespace rendertest
