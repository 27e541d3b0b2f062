#pragma once
// Counts the text draws of the plug-in: while a counter lives, the plug-in's import of
// ExtTextOutW goes through it. For untimed paints only.
#include "import_redirect.h"

#include <windows.h>

#include <optional>

namespace pvwbench {

class DrawCounter {
public:
    explicit DrawCounter(HMODULE plugin);
    ~DrawCounter();
    DrawCounter(const DrawCounter&) = delete;
    DrawCounter& operator=(const DrawCounter&) = delete;

    bool ok() const noexcept { return redirect_.has_value(); }
    long long count() const noexcept;

private:
    std::optional<pvwhost::ImportRedirect> redirect_;
};

} // namespace pvwbench
