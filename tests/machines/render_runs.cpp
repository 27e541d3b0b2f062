/*
 * Runs a batch of child processes with a limit on how many are alive at once, and decodes PNG
 * files into packed pixels. RunAll fills free places with new processes, sleeps until one ends,
 * stores its exit code in the caller's RenderRun and starts over. ReadPng is separate from that
 * and can be called once a run has written its picture.
 */
#include "machines/render_runs.h"

#include "handles/kernel_handles.h"
#include "support/child_process.h"

#include <windows.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <cstdio>
#include <memory>

namespace machines {

namespace {

// The wait starts anew each time a run ends, so this is two minutes without any run ending, not a
// limit on a single run.
constexpr DWORD kRunTimeoutMs = 120000;

// A started process; the owner closes its handles.
class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The nul handle must be inheritable, since the child gets it as all three standard streams.
    // No program name is passed apart from the command line, so the quoted tool path has to come
    // first in it. CreateProcessW may write into that text, hence the writable buffer.
    bool Start(const RenderRun& run, const std::wstring& directory, HANDLE nul) {
        std::wstring command = QuoteArgument(run.tool);
        for (const std::wstring& argument : run.arguments)
            command += L" " + QuoteArgument(argument);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
        PROCESS_INFORMATION info{};
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           directory.c_str(), &startup, &info) == 0)
            return false;
        thread_.reset(info.hThread);
        process_.reset(info.hProcess);
        return true;
    }
    HANDLE handle() const { return process_.get(); }
    // The exit code; a run still going is ended first.
    unsigned long Finish() {
        // A wait of 0 only asks whether the process has ended. TerminateProcess returns before the
        // process is gone, so the second wait is needed for a final exit code, 0xDEAD for a run
        // ended here.
        if (WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) {
            TerminateProcess(process_.get(), 0xDEAD);
            WaitForSingleObject(process_.get(), INFINITE);
        }
        DWORD code = 0;
        GetExitCodeProcess(process_.get(), &code);
        return code;
    }

private:
    // Made in this order, closed in the reverse one.
    pvw::unique_kernel_handle thread_;
    pvw::unique_kernel_handle process_;
};

} // namespace

// The parallel count must be from 1 to 64, the most handles a single wait accepts. The runs vector
// must not be resized meanwhile, because pointers to its elements are held.
void RunAll(std::vector<RenderRun>& runs, const std::wstring& directory, int parallel) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const pvw::unique_file nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    struct Running {
        // Process can be neither copied nor moved, so the vector holds it through a pointer.
        std::unique_ptr<Process> process;
        RenderRun* run;
    };
    std::vector<Running> running;
    std::size_t next = 0;
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < parallel) {
            RenderRun& run = runs[next++];
            auto process = std::make_unique<Process>();
            run.started = process->Start(run, directory, nul.get());
            if (run.started)
                running.push_back({std::move(process), &run});
        }
        // Reached when no start in this round succeeded. Such runs keep started false, and the
        // loop goes on with the rest or ends.
        if (running.empty())
            continue;
        // Built in the order of running, so the index the wait reports is also the index there.
        std::vector<HANDLE> handles;
        for (const Running& r : running)
            handles.push_back(r.process->handle());
        const DWORD woken = WaitForMultipleObjects(static_cast<DWORD>(handles.size()),
                                                   handles.data(), FALSE, kRunTimeoutMs);
        // One that ended, or, when none ends in time, every one (Finish ends a hung run).
        const std::size_t done =
            woken < WAIT_OBJECT_0 + handles.size() ? woken - WAIT_OBJECT_0 : handles.size();
        // Goes backwards so that erasing an entry does not shift those still to be visited.
        for (std::size_t i = running.size(); i-- > 0;) {
            if (done != handles.size() && i != done)
                continue;
            running[i].run->exitCode = running[i].process->Finish();
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

Picture ReadPng(const std::wstring& path) {
    Picture picture;
    const std::string bytes = ReadWholeFile(path);
    int width = 0, height = 0, channels = 0;
    // Asks for 3 channels whatever the file holds, which is why the loop below steps by 3.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> data(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 3),
        &stbi_image_free);
    if (!data)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const stbi_uc* p = data.get() + i * 3;
        // The bytes 12, 34, 56 (hex) become 0x00123456.
        picture.pixels[i] = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return picture;
}

} // namespace machines
