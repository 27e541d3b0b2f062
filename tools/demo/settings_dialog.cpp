/*
 * Runs the modal settings page. RunSettingsDialog passes a DialogState from its stack to the
 * dialog procedure, which stores it in DWLP_USER during WM_INITDIALOG and fetches it for later
 * messages. Control changes go through OnCommand to UpdatePreview, which reads the controls, gives
 * the source a new list and invalidates the preview. In screenshot mode a timer started at the end
 * of initialisation leads to a full redraw, the saved picture and the end of the dialog.
 */
#include "settings_dialog.h"

#include "dialog_layout.h"
#include "number_text.h"
#include "page_controls.h"
#include "resource.h"
#include "window_capture.h"

#include <algorithm>
#include <cstdio>

namespace pvwdemo {

namespace {

const UINT_PTR kScreenshotTimer = 1;
const UINT kScreenshotDelayMs = 300;

// Valid for as long as the modal call runs; source is borrowed from the caller.
struct DialogState {
    PreviewSource* source;
    DemoSettings initial;
    DemoArguments arguments;
    AnchorLayout layout;
    bool ready = false; // false while the controls are being filled
};

// Extra window space goes to the preview and its group; the other controls keep their size and
// only move.
unsigned AnchorOf(int id) {
    switch (id) {
    case IDC_PREVIEW_GROUP:
    case IDC_PREVIEW:
        return kGrowWidth | kGrowHeight;
    case IDOK:
    case IDCANCEL:
        return kFollowRight | kFollowBottom;
    default:
        return kFollowRight; // the settings column
    }
}

void ResizeAndCentre(HWND dialog, int width, int height, POINT minimum) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    // Never below the page's minimum, never beyond the screen's work area.
    width = std::max<int>(std::min<int>(width, area.right - area.left), minimum.x);
    // The outer max wins: a work area 700 high and a minimum of 750 give a height of 750.
    height = std::max<int>(std::min<int>(height, area.bottom - area.top), minimum.y);
    // A window wider than the work area would start off screen: 900 on an area from 0 to 800 gives
    // -50, which becomes 0.
    const int left = std::max<int>(area.left, (area.left + area.right - width) / 2);
    const int top = std::max<int>(area.top, (area.top + area.bottom - height) / 2);
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A window manager's frame is not part of the window's own pixels, so a picture of a
// decorated window shows a black band for its caption. Wine's X11 driver leaves layered
// windows undecorated and frames them itself; fully opaque, one looks the same anywhere.
void FrameItself(HWND dialog) {
    // SetLayeredWindowAttributes needs a window that already has the layered style, so the style
    // comes first.
    SetWindowLongPtrW(dialog, GWL_EXSTYLE, GetWindowLongPtrW(dialog, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(dialog, 0, 255, LWA_ALPHA);
}

void UpdatePreview(HWND dialog, DialogState& state) {
    state.source->SetSettings(BuildHostSettings(ReadControls(dialog)));
    // Only marks the control as dirty; the plug-in runs at the next WM_PAINT, so several quick
    // changes can share one paint.
    InvalidateRect(GetDlgItem(dialog, IDC_PREVIEW), nullptr, FALSE);
}

void TakeScreenshot(HWND dialog, const DialogState& state) {
    // RDW_UPDATENOW paints before the call returns, so painted() below speaks of this redraw.
    RedrawWindow(dialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::string reason;
    int result = 0;
    if (!state.source->painted()) {
        std::fputs("pvw-demo: the plug-in painted no preview\n", stderr);
        result = 1;
    } else if (!SaveWindowPng(dialog, state.arguments.screenshotPath, &reason)) {
        std::fprintf(stderr, "pvw-demo: screenshot not saved: %s\n", reason.c_str());
        result = 1;
    }
    EndDialog(dialog, result);
}

void OnCommand(HWND dialog, DialogState& state, int id, int code) {
    switch (id) {
    case IDOK:
    case IDCANCEL:
        EndDialog(dialog, 0);
        return;
    case IDC_ANGLE:
        // Wrapping waits until the focus leaves, so a half-typed number is not rewritten: "450"
        // stays while typing and then becomes "90". Setting the text raises EN_CHANGE, which comes
        // back through this function and updates the preview.
        if (code == EN_KILLFOCUS) {
            const std::wstring typed = TextOfControl(GetDlgItem(dialog, IDC_ANGLE));
            const std::wstring wrapped = WrapAngleText(typed);
            if (wrapped != typed)
                SetDlgItemTextW(dialog, IDC_ANGLE, wrapped.c_str());
        }
        break;
    default:
        break;
    }
    // Filling the controls raises the same notifications; the ready flag keeps them from reading a
    // half-filled page.
    if (state.ready && (code == EN_CHANGE || code == CBN_SELCHANGE || code == BN_CLICKED))
        UpdatePreview(dialog, state);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored it, and messages can arrive before that, hence the
    // checks below.
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        FillControls(dialog, state->initial);
        // Must come before any resizing, because it records the template's positions and the
        // minimum size used below.
        state->layout.Capture(dialog, &AnchorOf);
        AttachPreviewSource(GetDlgItem(dialog, IDC_PREVIEW), state->source);
        state->ready = true;
        UpdatePreview(dialog, *state);
        if (state->arguments.mode == DemoArguments::Mode::Screenshot)
            FrameItself(dialog);
        // Without a requested width the template's size stays. The resize sends WM_SIZE, which
        // moves the controls through Apply.
        if (state->arguments.width > 0)
            ResizeAndCentre(dialog, state->arguments.width, state->arguments.height,
                            state->layout.MinimumSize());
        if (state->arguments.mode == DemoArguments::Mode::Screenshot)
            SetTimer(dialog, kScreenshotTimer, kScreenshotDelayMs, nullptr);
        return TRUE;
    }
    case WM_COMMAND:
        if (state != nullptr)
            OnCommand(dialog, *state, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_SIZE:
        if (state != nullptr)
            state->layout.Apply(dialog);
        return TRUE;
    case WM_GETMINMAXINFO:
        // Before Capture the stored minimum is still zero, so the system's own limits are left in
        // force.
        if (state != nullptr && state->layout.captured()) {
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = state->layout.MinimumSize();
            return TRUE;
        }
        return FALSE;
    case WM_TIMER:
        if (state != nullptr && wParam == kScreenshotTimer) {
            // Timers repeat until killed, and one picture is enough.
            KillTimer(dialog, kScreenshotTimer);
            TakeScreenshot(dialog, *state);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

int RunSettingsDialog(HINSTANCE instance, PreviewSource& source, const DemoSettings& initial,
                      const DemoArguments& arguments) {
    DialogState state{&source, initial, arguments, {}};
    const INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SETTINGS), nullptr,
                                           &DialogProc, reinterpret_cast<LPARAM>(&state));
    // EndDialog is called here with 0 or 1 only, so -1 can only mean that the dialog failed.
    return result == -1 ? kPageNotCreated : static_cast<int>(result);
}

} // namespace pvwdemo
