#pragma once
// The decimal separator a test run was started for (PVW_EXPECT_SEPARATOR=comma|point).
#include <cstdlib>
#include <cstring>

inline wchar_t ExpectedSeparator() {
    const char* expected = std::getenv("PVW_EXPECT_SEPARATOR");
    return expected != nullptr && std::strcmp(expected, "comma") == 0 ? L',' : L'.';
}
