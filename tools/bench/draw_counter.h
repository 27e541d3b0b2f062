#pragma once
// Counts the text draws of the plug-in: while a counter lives, the plug-in's import of
// ExtTextOutW goes through it. For untimed paints only.
#include <windows.h>

namespace pvwbench {

class DrawCounter {
public:
    explicit DrawCounter(HMODULE plugin);
    ~DrawCounter();
    DrawCounter(const DrawCounter&) = delete;
    DrawCounter& operator=(const DrawCounter&) = delete;

    bool ok() const noexcept { return slot_ != nullptr; }
    long long count() const noexcept;

private:
    void** slot_ = nullptr;
};

} // namespace pvwbench
