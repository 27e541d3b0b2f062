#pragma once
// Points one import slot of a loaded module at a host function while alive: how a host's
// hook (or a fault inside system code) is put in the middle of the plug-in's own paint, and
// how the benchmark counts the plug-in's text draws.
#include <windows.h>

namespace pvwhost {

class ImportRedirect {
public:
    ImportRedirect(HMODULE module, const char* dll, const char* function, void* replacement);
    ~ImportRedirect();
    ImportRedirect(const ImportRedirect&) = delete;
    ImportRedirect& operator=(const ImportRedirect&) = delete;

    bool ok() const noexcept { return slot_ != nullptr; }
    void* original() const noexcept { return original_; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

} // namespace pvwhost
