#pragma once
// A renderer that fails in one chosen step: a processor fault (a write through a null
// pointer, an integer division by zero or, on ARM64 where that does not trap, a breakpoint)
// or a thrown exception (std::bad_alloc, std::runtime_error), on entry to the step or after its own
// work, at the n-th call of the step within a paint. Every other call runs the real step.
#include "renderer/preview_renderer.h"

#include <array>
#include <string>
#include <type_traits>

namespace hostile {

// The renderer's virtual operations after the destructor, in slot order: return type, name,
// parameters, arguments. A PLAIN step is wrapped like every other (count the call, perhaps
// fail on entry, run the real step, perhaps fail on exit); an OWN step adds something of its
// own to that and is written out in faulting_renderer.cpp.
#define HOSTILE_RENDERER_STEPS(PLAIN, OWN)                                                         \
    PLAIN(void, Paint, (HDC target), (target))                                                     \
    OWN(void, SetProperties, (const pvw::PropertyMap& settings), (settings))                       \
    PLAIN(bool, Initialize, (), ())                                                                \
    PLAIN(void, DrawPreview, (HDC dc), (dc))                                                       \
    PLAIN(void, DrawPattern, (HDC dc, const RECT& page, const SIZE& document),                     \
          (dc, page, document))                                                                    \
    OWN(void, GetBitmapSize, (HDC dc, SIZE & size), (dc, size))                                    \
    PLAIN(void, GetDocumentSize, (SIZE & document), (document))                                    \
    PLAIN(void, FitPageRect, (const SIZE& bitmap, const SIZE& document, RECT& page),               \
          (bitmap, document, page))                                                                \
    PLAIN(LOGFONTW, BuildLogFont,                                                                  \
          (const RECT& page, const SIZE& document, const std::wstring& font,                       \
           const std::wstring& fontStyle, int size, int angle),                                    \
          (page, document, font, fontStyle, size, angle))                                          \
    PLAIN(POINT, GetSinglePosition,                                                                \
          (const RECT& page, const SIZE& document, const std::wstring& text, int angle),           \
          (page, document, text, angle))                                                           \
    PLAIN(POINT, GetRepeatOrigin,                                                                  \
          (const RECT& page, const SIZE& document, const std::wstring& text, int angle),           \
          (page, document, text, angle))                                                           \
    PLAIN(POINT, GetRepeatAdvance,                                                                 \
          (const RECT& page, const SIZE& document, const std::wstring& text, int angle),           \
          (page, document, text, angle))                                                           \
    PLAIN(COLORREF, GetTextColor, (), ())                                                          \
    PLAIN(std::wstring, GetProperty, (const std::wstring& key), (key))                             \
    OWN(BOOL, DrawSingleOutlined,                                                                  \
        (HDC dc, const std::wstring& text, int angle, const RECT& page, const SIZE& document),     \
        (dc, text, angle, page, document))                                                         \
    OWN(void, DrawSingle,                                                                          \
        (HDC dc, const std::wstring& text, int angle, const RECT& page, const SIZE& document),     \
        (dc, text, angle, page, document))                                                         \
    OWN(BOOL, DrawRepeatOutlined,                                                                  \
        (HDC dc, const std::wstring& text, int angle, const RECT& page, const SIZE& document),     \
        (dc, text, angle, page, document))                                                         \
    OWN(void, DrawRepeat,                                                                          \
        (HDC dc, const std::wstring& text, int angle, const RECT& page, const SIZE& document),     \
        (dc, text, angle, page, document))                                                         \
    PLAIN(POINT, GetRepeatLineFeed,                                                                \
          (const RECT& page, const SIZE& document, const std::wstring& text, int angle),           \
          (page, document, text, angle))                                                           \
    PLAIN(void, DrawRepeatRow,                                                                     \
          (HDC dc, const std::wstring& text, const SIZE& extent, const RECT& page,                 \
           const SIZE& document, const POINT& start, const POINT& lineFeed, const POINT& advance), \
          (dc, text, extent, page, document, start, lineFeed, advance))                            \
    PLAIN(void, DrawRepeatRotated,                                                                 \
          (HDC dc, const std::wstring& text, int angle, const RECT& page, const SIZE& document),   \
          (dc, text, angle, page, document))                                                       \
    PLAIN(double, DegreesToRadians, (int degrees), (degrees))                                      \
    PLAIN(std::wstring, GetDisplayText, (), ())                                                    \
    PLAIN(void, FillPattern, (HDC dc, const RECT& page, const SIZE& document, COLORREF colour),    \
          (dc, page, document, colour))                                                            \
    PLAIN(bool, IsPatternEffect, (), ())

#define HOSTILE_STEP_ENUMERATOR(result, name, parameters, arguments) name,
// The renderer's virtual operations, in slot order.
enum class Step {
    Destructor,
    HOSTILE_RENDERER_STEPS(HOSTILE_STEP_ENUMERATOR, HOSTILE_STEP_ENUMERATOR)
};
#undef HOSTILE_STEP_ENUMERATOR
constexpr int kStepCount = static_cast<int>(Step::IsPatternEffect) + 1;
const char* StepName(Step step);

enum class FaultKind { NullWrite, DivideByZero, BadAlloc, RuntimeError };
const char* FaultKindName(FaultKind kind);

enum class Moment {
    OnEntry, // before the step does anything
    OnExit,  // after the step's own work, before it returns
    Within,  // inside the base step's own work (GetBitmapSize only: in its GetCurrentObject)
};
const char* MomentName(Moment moment);

struct Injection {
    Step step;
    FaultKind kind;
    Moment moment;
    int call; // 1 for the step's first call in a paint
};

// Raises the fault or throws the exception of `kind`.
void Raise(FaultKind kind);

class FaultingRenderer : public pvw::PreviewRenderer {
public:
    ~FaultingRenderer() override;

    void Arm(const Injection& injection);
    void Disarm() { armed_ = false; }
    bool fired() const noexcept { return fired_; }
    // Calls of each step in the latest paint through the boundary, which starts with
    // SetProperties.
    int calls(Step step) const { return calls_[static_cast<int>(step)]; }

    // Draws the single text and the plain rows through DrawSingleOutlined and
    // DrawRepeatOutlined, as a derived renderer that strokes outlines would.
    bool outlined = false;

#define HOSTILE_DECLARE_STEP(result, name, parameters, arguments) result name parameters override;
    HOSTILE_RENDERER_STEPS(HOSTILE_DECLARE_STEP, HOSTILE_DECLARE_STEP)
#undef HOSTILE_DECLARE_STEP

private:
    // Runs one step: counts the call, fails where armed, before and after the real step.
    template <class RealStep> auto Around(Step step, RealStep real) {
        const int call = Enter(step);
        if constexpr (std::is_void_v<decltype(real())>) {
            real();
            Leave(step, call);
        } else {
            auto result = real();
            Leave(step, call);
            return result;
        }
    }
    int Enter(Step step);
    void Leave(Step step, int call);
    bool Due(Step step, Moment moment, int call) const;
    void Fire();

    std::array<int, kStepCount> calls_{};
    Injection injection_{};
    bool armed_ = false;
    bool fired_ = false;
    bool inOutline_ = false;
};

} // namespace hostile
