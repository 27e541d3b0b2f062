#include "hostile/faulting_renderer.h"

#include <new>
#include <optional>
#include <stdexcept>

// The import slot through which the renderer's code calls GetCurrentObject. Pointing it
// elsewhere for a moment puts a failure inside the base GetBitmapSize's own work.
// Its symbol carries the x86 stdcall decoration (and the leading underscore) on x86 only.
#if defined(_WIN64)
#define PVW_GET_CURRENT_OBJECT_SLOT "__imp_GetCurrentObject"
#else
#define PVW_GET_CURRENT_OBJECT_SLOT "__imp__GetCurrentObject@8"
#endif
extern "C" {
extern HGDIOBJ(WINAPI* g_getCurrentObjectSlot)(HDC, UINT) __asm__(PVW_GET_CURRENT_OBJECT_SLOT);
}

namespace hostile {

namespace {

// Volatile, so that the compiler must emit the faulting instructions as written.
volatile int* volatile g_nowhere = nullptr;
volatile int g_zero = 0;
volatile int g_sink = 1;

FaultKind g_detourKind = FaultKind::NullWrite;

HGDIOBJ WINAPI FailingGetCurrentObject(HDC, UINT) {
    Raise(g_detourKind);
    return nullptr;
}

// Routes GetCurrentObject to a failing one while alive.
class ImportDetour {
public:
    explicit ImportDetour(FaultKind kind) : original_(g_getCurrentObjectSlot) {
        g_detourKind = kind;
        Write(&FailingGetCurrentObject);
    }
    ~ImportDetour() { Write(original_); }
    ImportDetour(const ImportDetour&) = delete;
    ImportDetour& operator=(const ImportDetour&) = delete;

private:
    using Function = HGDIOBJ(WINAPI*)(HDC, UINT);
    static void Write(Function function) {
        DWORD old = 0;
        VirtualProtect(&g_getCurrentObjectSlot, sizeof function, PAGE_READWRITE, &old);
        g_getCurrentObjectSlot = function;
        VirtualProtect(&g_getCurrentObjectSlot, sizeof function, old, &old);
    }
    Function original_;
};

// Clears a flag on every way out of a scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

const char* StepName(Step step) {
    static const char* const names[kStepCount] = {"destructor",        "Paint",
                                                  "SetProperties",     "Initialize",
                                                  "DrawPreview",       "DrawPattern",
                                                  "GetBitmapSize",     "GetDocumentSize",
                                                  "FitPageRect",       "BuildLogFont",
                                                  "GetSinglePosition", "GetRepeatOrigin",
                                                  "GetRepeatAdvance",  "GetTextColor",
                                                  "GetProperty",       "DrawSingleOutlined",
                                                  "DrawSingle",        "DrawRepeatOutlined",
                                                  "DrawRepeat",        "GetRepeatLineFeed",
                                                  "DrawRepeatRow",     "DrawRepeatRotated",
                                                  "DegreesToRadians",  "GetDisplayText",
                                                  "FillPattern",       "IsPatternEffect"};
    return names[static_cast<int>(step)];
}

const char* FaultKindName(FaultKind kind) {
    switch (kind) {
    case FaultKind::NullWrite:
        return "null write";
    case FaultKind::DivideByZero:
        return "integer division by zero";
    case FaultKind::BadAlloc:
        return "std::bad_alloc";
    case FaultKind::RuntimeError:
        return "std::runtime_error";
    }
    return "?";
}

const char* MomentName(Moment moment) {
    switch (moment) {
    case Moment::OnEntry:
        return "on entry";
    case Moment::OnExit:
        return "on exit";
    case Moment::Within:
        return "within";
    }
    return "?";
}

void Raise(FaultKind kind) {
    switch (kind) {
    case FaultKind::NullWrite:
        *g_nowhere = 1;
        break;
    case FaultKind::DivideByZero:
        g_sink = g_sink / g_zero;
        break;
    case FaultKind::BadAlloc:
        throw std::bad_alloc();
    case FaultKind::RuntimeError:
        throw std::runtime_error("injected");
    }
}

FaultingRenderer::~FaultingRenderer() {
    Leave(Step::Destructor, Enter(Step::Destructor));
}

void FaultingRenderer::Arm(const Injection& injection) {
    injection_ = injection;
    armed_ = true;
    fired_ = false;
}

int FaultingRenderer::Enter(Step step) {
    const int call = ++calls_[static_cast<int>(step)];
    if (Due(step, Moment::OnEntry, call))
        Fire();
    return call;
}

void FaultingRenderer::Leave(Step step, int call) {
    if (Due(step, Moment::OnExit, call))
        Fire();
}

bool FaultingRenderer::Due(Step step, Moment moment, int call) const {
    return armed_ && injection_.step == step && injection_.moment == moment &&
           injection_.call == call;
}

void FaultingRenderer::Fire() {
    fired_ = true;
    Raise(injection_.kind);
}

void FaultingRenderer::Paint(HDC target) {
    const int call = Enter(Step::Paint);
    PreviewRenderer::Paint(target);
    Leave(Step::Paint, call);
}

void FaultingRenderer::SetProperties(const pvw::PropertyMap& settings) {
    // The first step of every paint through the boundary.
    calls_.fill(0);
    const int call = Enter(Step::SetProperties);
    PreviewRenderer::SetProperties(settings);
    Leave(Step::SetProperties, call);
}

bool FaultingRenderer::Initialize() {
    const int call = Enter(Step::Initialize);
    const bool ready = PreviewRenderer::Initialize();
    Leave(Step::Initialize, call);
    return ready;
}

void FaultingRenderer::DrawPreview(HDC dc) {
    const int call = Enter(Step::DrawPreview);
    PreviewRenderer::DrawPreview(dc);
    Leave(Step::DrawPreview, call);
}

void FaultingRenderer::DrawPattern(HDC dc, const RECT& page, const SIZE& document) {
    const int call = Enter(Step::DrawPattern);
    PreviewRenderer::DrawPattern(dc, page, document);
    Leave(Step::DrawPattern, call);
}

void FaultingRenderer::GetBitmapSize(HDC dc, SIZE& size) {
    const int call = Enter(Step::GetBitmapSize);
    {
        std::optional<ImportDetour> detour;
        if (Due(Step::GetBitmapSize, Moment::Within, call)) {
            fired_ = true;
            detour.emplace(injection_.kind);
        }
        PreviewRenderer::GetBitmapSize(dc, size);
    }
    Leave(Step::GetBitmapSize, call);
}

void FaultingRenderer::GetDocumentSize(SIZE& document) {
    const int call = Enter(Step::GetDocumentSize);
    PreviewRenderer::GetDocumentSize(document);
    Leave(Step::GetDocumentSize, call);
}

void FaultingRenderer::FitPageRect(const SIZE& bitmap, const SIZE& document, RECT& page) {
    const int call = Enter(Step::FitPageRect);
    PreviewRenderer::FitPageRect(bitmap, document, page);
    Leave(Step::FitPageRect, call);
}

LOGFONTW FaultingRenderer::BuildLogFont(const RECT& page, const SIZE& document,
                                        const std::wstring& font, const std::wstring& fontStyle,
                                        int size, int angle) {
    const int call = Enter(Step::BuildLogFont);
    const LOGFONTW built =
        PreviewRenderer::BuildLogFont(page, document, font, fontStyle, size, angle);
    Leave(Step::BuildLogFont, call);
    return built;
}

POINT FaultingRenderer::GetSinglePosition(const RECT& page, const SIZE& document,
                                          const std::wstring& text, int angle) {
    const int call = Enter(Step::GetSinglePosition);
    const POINT at = PreviewRenderer::GetSinglePosition(page, document, text, angle);
    Leave(Step::GetSinglePosition, call);
    return at;
}

POINT FaultingRenderer::GetRepeatOrigin(const RECT& page, const SIZE& document,
                                        const std::wstring& text, int angle) {
    const int call = Enter(Step::GetRepeatOrigin);
    const POINT origin = PreviewRenderer::GetRepeatOrigin(page, document, text, angle);
    Leave(Step::GetRepeatOrigin, call);
    return origin;
}

POINT FaultingRenderer::GetRepeatAdvance(const RECT& page, const SIZE& document,
                                         const std::wstring& text, int angle) {
    const int call = Enter(Step::GetRepeatAdvance);
    const POINT advance = PreviewRenderer::GetRepeatAdvance(page, document, text, angle);
    Leave(Step::GetRepeatAdvance, call);
    return advance;
}

COLORREF FaultingRenderer::GetTextColor() {
    const int call = Enter(Step::GetTextColor);
    const COLORREF colour = PreviewRenderer::GetTextColor();
    Leave(Step::GetTextColor, call);
    return colour;
}

std::wstring FaultingRenderer::GetProperty(const std::wstring& key) {
    const int call = Enter(Step::GetProperty);
    std::wstring value = PreviewRenderer::GetProperty(key);
    Leave(Step::GetProperty, call);
    return value;
}

BOOL FaultingRenderer::DrawSingleOutlined(HDC dc, const std::wstring& text, int angle,
                                          const RECT& page, const SIZE& document) {
    const int call = Enter(Step::DrawSingleOutlined);
    BOOL stroked = FALSE;
    {
        const FlagScope inside(inOutline_);
        stroked = PreviewRenderer::DrawSingleOutlined(dc, text, angle, page, document);
    }
    Leave(Step::DrawSingleOutlined, call);
    return stroked;
}

void FaultingRenderer::DrawSingle(HDC dc, const std::wstring& text, int angle, const RECT& page,
                                  const SIZE& document) {
    if (outlined && !inOutline_) {
        DrawSingleOutlined(dc, text, angle, page, document);
        return;
    }
    const int call = Enter(Step::DrawSingle);
    PreviewRenderer::DrawSingle(dc, text, angle, page, document);
    Leave(Step::DrawSingle, call);
}

BOOL FaultingRenderer::DrawRepeatOutlined(HDC dc, const std::wstring& text, int angle,
                                          const RECT& page, const SIZE& document) {
    const int call = Enter(Step::DrawRepeatOutlined);
    BOOL stroked = FALSE;
    {
        const FlagScope inside(inOutline_);
        stroked = PreviewRenderer::DrawRepeatOutlined(dc, text, angle, page, document);
    }
    Leave(Step::DrawRepeatOutlined, call);
    return stroked;
}

void FaultingRenderer::DrawRepeat(HDC dc, const std::wstring& text, int angle, const RECT& page,
                                  const SIZE& document) {
    if (outlined && !inOutline_) {
        DrawRepeatOutlined(dc, text, angle, page, document);
        return;
    }
    const int call = Enter(Step::DrawRepeat);
    PreviewRenderer::DrawRepeat(dc, text, angle, page, document);
    Leave(Step::DrawRepeat, call);
}

POINT FaultingRenderer::GetRepeatLineFeed(const RECT& page, const SIZE& document,
                                          const std::wstring& text, int angle) {
    const int call = Enter(Step::GetRepeatLineFeed);
    const POINT lineFeed = PreviewRenderer::GetRepeatLineFeed(page, document, text, angle);
    Leave(Step::GetRepeatLineFeed, call);
    return lineFeed;
}

void FaultingRenderer::DrawRepeatRow(HDC dc, const std::wstring& text, const SIZE& extent,
                                     const RECT& page, const SIZE& document, const POINT& start,
                                     const POINT& lineFeed, const POINT& advance) {
    const int call = Enter(Step::DrawRepeatRow);
    PreviewRenderer::DrawRepeatRow(dc, text, extent, page, document, start, lineFeed, advance);
    Leave(Step::DrawRepeatRow, call);
}

void FaultingRenderer::DrawRepeatRotated(HDC dc, const std::wstring& text, int angle,
                                         const RECT& page, const SIZE& document) {
    const int call = Enter(Step::DrawRepeatRotated);
    PreviewRenderer::DrawRepeatRotated(dc, text, angle, page, document);
    Leave(Step::DrawRepeatRotated, call);
}

double FaultingRenderer::DegreesToRadians(int degrees) {
    const int call = Enter(Step::DegreesToRadians);
    const double radians = PreviewRenderer::DegreesToRadians(degrees);
    Leave(Step::DegreesToRadians, call);
    return radians;
}

std::wstring FaultingRenderer::GetDisplayText() {
    const int call = Enter(Step::GetDisplayText);
    std::wstring text = PreviewRenderer::GetDisplayText();
    Leave(Step::GetDisplayText, call);
    return text;
}

void FaultingRenderer::FillPattern(HDC dc, const RECT& page, const SIZE& document,
                                   COLORREF colour) {
    const int call = Enter(Step::FillPattern);
    PreviewRenderer::FillPattern(dc, page, document, colour);
    Leave(Step::FillPattern, call);
}

bool FaultingRenderer::IsPatternEffect() {
    const int call = Enter(Step::IsPatternEffect);
    const bool effect = PreviewRenderer::IsPatternEffect();
    Leave(Step::IsPatternEffect, call);
    return effect;
}

} // namespace hostile
