#pragma once
// A renderer that fails in one chosen step: a processor fault (a write through a null
// pointer, an integer division by zero) or a thrown exception (std::bad_alloc,
// std::runtime_error), on entry to the step or after its own work, at the n-th call of the
// step within a paint. Every other call runs the real step.
#include "renderer/preview_renderer.h"

#include <array>

namespace hostile {

// The renderer's virtual operations, in slot order.
enum class Step {
    Destructor,
    Paint,
    SetProperties,
    Initialize,
    DrawPreview,
    DrawPattern,
    GetBitmapSize,
    GetDocumentSize,
    FitPageRect,
    BuildLogFont,
    GetSinglePosition,
    GetRepeatOrigin,
    GetRepeatAdvance,
    GetTextColor,
    GetProperty,
    DrawSingleOutlined,
    DrawSingle,
    DrawRepeatOutlined,
    DrawRepeat,
    GetRepeatLineFeed,
    DrawRepeatRow,
    DrawRepeatRotated,
    DegreesToRadians,
    GetDisplayText,
    FillPattern,
    IsPatternEffect,
};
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

    void Paint(HDC target) override;
    void SetProperties(const pvw::PropertyMap& settings) override;
    bool Initialize() override;
    void DrawPreview(HDC dc) override;
    void DrawPattern(HDC dc, const RECT& page, const SIZE& document) override;
    void GetBitmapSize(HDC dc, SIZE& size) override;
    void GetDocumentSize(SIZE& document) override;
    void FitPageRect(const SIZE& bitmap, const SIZE& document, RECT& page) override;
    LOGFONTW BuildLogFont(const RECT& page, const SIZE& document, const std::wstring& font,
                          const std::wstring& fontStyle, int size, int angle) override;
    POINT GetSinglePosition(const RECT& page, const SIZE& document, const std::wstring& text,
                            int angle) override;
    POINT GetRepeatOrigin(const RECT& page, const SIZE& document, const std::wstring& text,
                          int angle) override;
    POINT GetRepeatAdvance(const RECT& page, const SIZE& document, const std::wstring& text,
                           int angle) override;
    COLORREF GetTextColor() override;
    std::wstring GetProperty(const std::wstring& key) override;
    BOOL DrawSingleOutlined(HDC dc, const std::wstring& text, int angle, const RECT& page,
                            const SIZE& document) override;
    void DrawSingle(HDC dc, const std::wstring& text, int angle, const RECT& page,
                    const SIZE& document) override;
    BOOL DrawRepeatOutlined(HDC dc, const std::wstring& text, int angle, const RECT& page,
                            const SIZE& document) override;
    void DrawRepeat(HDC dc, const std::wstring& text, int angle, const RECT& page,
                    const SIZE& document) override;
    POINT GetRepeatLineFeed(const RECT& page, const SIZE& document, const std::wstring& text,
                            int angle) override;
    void DrawRepeatRow(HDC dc, const std::wstring& text, const SIZE& extent, const RECT& page,
                       const SIZE& document, const POINT& start, const POINT& lineFeed,
                       const POINT& advance) override;
    void DrawRepeatRotated(HDC dc, const std::wstring& text, int angle, const RECT& page,
                           const SIZE& document) override;
    double DegreesToRadians(int degrees) override;
    std::wstring GetDisplayText() override;
    void FillPattern(HDC dc, const RECT& page, const SIZE& document, COLORREF colour) override;
    bool IsPatternEffect() override;

private:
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
