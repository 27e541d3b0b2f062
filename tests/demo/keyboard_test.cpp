// The settings page used from the keyboard alone: tab order, mnemonics, Enter and Esc.
#include "demo/demo_process.h"
#include "pvw_host.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

const std::wstring kDemo = pvwhost::BesideProgram(L"pvw-demo.exe");

// GetFocus would only report the calling thread's own focus, so the demo's focus is read through
// GetGUIThreadInfo. A failed query gives null, the same as no focus at all.
HWND FocusOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// The identifier of the control that has the focus once it is expected, or the last seen.
int FocusedControl(DWORD thread, int expected) {
    int seen = 0;
    // The demo handles posted keys in its own time, so the focus is polled: 100 tries of 50 ms,
    // about five seconds. Returning the last identifier seen lets the caller's EXPECT_EQ print
    // where the focus really was.
    for (int tries = 0; tries < 100; ++tries) {
        seen = GetDlgCtrlID(FocusOf(thread));
        if (seen == expected)
            break;
        Sleep(50);
    }
    return seen;
}

// Posted rather than sent, because a sent message goes straight to the window procedure and
// bypasses the thread's message loop. The target is looked up at each press, so the focus must
// have settled first.
void PressKey(DWORD thread, WPARAM key) {
    const HWND target = FocusOf(thread);
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

void PressAltWith(DWORD thread, wchar_t letter) {
    PostMessageW(FocusOf(thread), WM_SYSCHAR, letter, (1 << 29) | 1); // bit 29: Alt is down
}

class Keyboard : public ::testing::Test {
protected:
    demotest::PrivateDesktop desktop_;
};

TEST_F(Keyboard, TabAndMnemonicsMoveTheFocusEscCloses) {
    demotest::DemoProcess demo(kDemo, L"", desktop_.name());
    ASSERT_TRUE(demo.WaitUntilIdle(30000));
    const DWORD page = demo.threadId();
    EXPECT_EQ(FocusedControl(page, IDC_TEXT), IDC_TEXT); // the first stop
    PressKey(page, VK_TAB);
    EXPECT_EQ(FocusedControl(page, IDC_TEXT_TYPE), IDC_TEXT_TYPE);
    struct Mnemonic {
        wchar_t letter;
        int control;
    };
    // Each letter leads to a different control from the one before, so a focus that did not move
    // cannot pass. The last row goes back to the text field.
    const Mnemonic mnemonics[] = {
        {L'a', IDC_ANGLE},     {L'z', IDC_TEXT_SIZE},  {L'f', IDC_FACE},
        {L'e', IDC_EFFECTS},   {L'l', IDC_LINE_SPACE}, {L's', IDC_PAPER},
        {L'n', IDC_LANDSCAPE}, {L'u', IDC_OUTLINE},    {L't', IDC_TEXT},
    };
    for (const Mnemonic& m : mnemonics) {
        PressAltWith(page, m.letter);
        EXPECT_EQ(FocusedControl(page, m.control), m.control) << "Alt+" << char(m.letter);
    }
    PressKey(page, VK_ESCAPE);
    ASSERT_TRUE(demo.WaitForExit(10000));
    EXPECT_EQ(demo.exitCode(), 0u);
}

TEST_F(Keyboard, EnterClosesThePage) {
    demotest::DemoProcess demo(kDemo, L"", desktop_.name());
    ASSERT_TRUE(demo.WaitUntilIdle(30000));
    ASSERT_EQ(FocusedControl(demo.threadId(), IDC_TEXT), IDC_TEXT);
    PressKey(demo.threadId(), VK_RETURN);
    ASSERT_TRUE(demo.WaitForExit(10000));
    EXPECT_EQ(demo.exitCode(), 0u);
}

} // namespace
