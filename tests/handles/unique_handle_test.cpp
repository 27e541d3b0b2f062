/*
 * Checks that the owning handle types close what they hold exactly when they should, and that the
 * two scope guards act on leaving a block. Kernel handles are followed from outside by asking the
 * system whether the raw value is still open, while GDI selection is read back from the device
 * context.
 */
#include "handles/gdi_handles.h"
#include "handles/kernel_handles.h"
#include "handles/scope_exit.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Ask right after the close: the system may give the same value to the next handle that is opened,
// and a closed one would then look open.
bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != 0;
}

// CreateFileW and FindFirstFileW fail with INVALID_HANDLE_VALUE: their owners hold nothing
// then, and close nothing.
TEST(UniqueHandle, EachKindKnowsItsNoneValue) {
    const pvw::unique_file missing(CreateFileW(L"Z:\\no\\such\\folder\\file", GENERIC_READ, 0,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(missing.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(missing);
    WIN32_FIND_DATAW found{};
    const pvw::unique_find none(FindFirstFileW(L"Z:\\no\\such\\folder\\*", &found));
    EXPECT_FALSE(none);
    EXPECT_FALSE(pvw::unique_file());
    EXPECT_EQ(pvw::unique_file().get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(pvw::unique_kernel_handle());
    EXPECT_EQ(pvw::unique_kernel_handle().get(), nullptr);
    EXPECT_FALSE(pvw::unique_hfont());
}

TEST(UniqueHandle, ClosesOnceWhereverItMoves) {
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    {
        // The event passes from first to second to third by move construction and move assignment.
        // At the end of the block only third still holds it, so it is closed once.
        pvw::unique_kernel_handle first(event);
        pvw::unique_kernel_handle second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), event);
        pvw::unique_kernel_handle third;
        third = std::move(second);
        EXPECT_TRUE(IsOpen(event));
    }
    EXPECT_FALSE(IsOpen(event));

    pvw::unique_file file(
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    const HANDLE kept = file.get();
    file.reset();
    EXPECT_FALSE(IsOpen(kept));
    EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);

    const HANDLE released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    pvw::unique_kernel_handle owner(released);
    EXPECT_EQ(owner.release(), released);
    EXPECT_TRUE(IsOpen(released));
    // After release the owner no longer closes the handle, so the test has to.
    CloseHandle(released);
}

TEST(SelectScope, PutsThePreviousObjectBack) {
    const pvw::unique_hdc dc = pvw::compatible_dc(nullptr);
    ASSERT_TRUE(dc);
    const HGDIOBJ before = GetCurrentObject(dc.get(), OBJ_FONT);
    const pvw::unique_hfont font(
        CreateFontW(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
    {
        // The inner block ends before font is destroyed, so the font is out of the device context
        // by the time it is deleted.
        const pvw::select_scope selected(dc.get(), font.get());
        EXPECT_TRUE(selected.selected());
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), font.get());
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), before);
}

TEST(ScopeExit, RunsOnEveryWayOutUnlessDismissed) {
    int runs = 0;
    {
        const pvw::scope_exit count([&runs] { ++runs; });
    }
    try {
        const pvw::scope_exit count([&runs] { ++runs; });
        throw 1;
    } catch (int) {
    }
    {
        pvw::scope_exit count([&runs] { ++runs; });
        count.dismiss();
    }
    // One run comes from the normal end of a block and one from the exception; the dismissed guard
    // adds none.
    EXPECT_EQ(runs, 2);
}

} // namespace
