/*
 * Puts a chosen fault or exception into one step of the real renderer. Steps run between Enter,
 * which counts the call, and Leave, and both ask Due whether the armed injection matches this
 * step, moment and call number. A match goes through Fire to Raise; otherwise the base renderer
 * does the work. Counts restart in SetProperties, so a paint has to begin there for call numbers
 * to mean calls within that paint. A failure inside GetBitmapSize takes another way: an import
 * slot is swapped for the length of the base call.
 */
#include "hostile/faulting_renderer.h"

#include "handles/scope_exit.h"
#include "support/fault_sites.h"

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

// The replacement must keep GetCurrentObject's signature, so the kind of failure reaches it
// through this global.
FaultKind g_detourKind = FaultKind::NullWrite;

HGDIOBJ WINAPI FailingGetCurrentObject(HDC, UINT) {
    Raise(g_detourKind);
    return nullptr;
}

// Routes GetCurrentObject to a failing one while alive.
class ImportDetour {
public:
    // The slot's old value is saved before Write replaces it, and the kind is stored before a call
    // can reach the replacement.
    explicit ImportDetour(FaultKind kind) : original_(g_getCurrentObjectSlot) {
        g_detourKind = kind;
        Write(&FailingGetCurrentObject);
    }
    ~ImportDetour() { Write(original_); }
    ImportDetour(const ImportDetour&) = delete;
    ImportDetour& operator=(const ImportDetour&) = delete;

private:
    using Function = HGDIOBJ(WINAPI*)(HDC, UINT);
    // The slot's page may be read-only, so it is made writable for the store and then given back
    // the protection it had.
    static void Write(Function function) {
        DWORD old = 0;
        VirtualProtect(&g_getCurrentObjectSlot, sizeof function, PAGE_READWRITE, &old);
        g_getCurrentObjectSlot = function;
        VirtualProtect(&g_getCurrentObjectSlot, sizeof function, old, &old);
    }
    Function original_;
};

// Sets a flag for the rest of a scope and clears it on every way out.
auto RaisedFlag(bool& flag) {
    flag = true;
    // The caller has to keep the returned guard in a named variable; a discarded one would clear
    // the flag at once.
    return pvw::scope_exit([&flag] { flag = false; });
}

} // namespace

#define HOSTILE_STEP_NAME(result, name, parameters, arguments) #name,
const char* StepName(Step step) {
    // The destructor is not in the step list, so its name is put first to match Step::Destructor,
    // which is 0.
    static const char* const names[kStepCount] = {
        "destructor", HOSTILE_RENDERER_STEPS(HOSTILE_STEP_NAME, HOSTILE_STEP_NAME)};
    return names[static_cast<int>(step)];
}
#undef HOSTILE_STEP_NAME

const char* FaultKindName(FaultKind kind) {
    switch (kind) {
    case FaultKind::NullWrite:
        return "null write";
    case FaultKind::DivideByZero:
        return fault_sites::ArithmeticStopName();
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
        fault_sites::NullWriteInLeaf();
        break;
    case FaultKind::DivideByZero:
        fault_sites::ArithmeticStop();
        break;
    case FaultKind::BadAlloc:
        throw std::bad_alloc();
    case FaultKind::RuntimeError:
        throw std::runtime_error("injected");
    }
}

FaultingRenderer::~FaultingRenderer() {
    // Both moments fall in this body, before the base destructor runs.
    Leave(Step::Destructor, Enter(Step::Destructor));
}

void FaultingRenderer::Arm(const Injection& injection) {
    injection_ = injection;
    armed_ = true;
    fired_ = false;
}

int FaultingRenderer::Enter(Step step) {
    // Counting starts at 1: with call 2 armed, the first Enter gets 1 and passes, the second gets
    // 2 and fires.
    const int call = ++calls_[static_cast<int>(step)];
    if (Due(step, Moment::OnEntry, call))
        Fire();
    // Leave needs this number rather than the counter, which a nested call of the same step may
    // have moved on.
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
    // Set first, because Raise leaves by a fault or an exception.
    fired_ = true;
    Raise(injection_.kind);
}

void FaultingRenderer::SetProperties(const pvw::PropertyMap& settings) {
    // The first step of every paint through the boundary.
    calls_.fill(0);
    // Counted after the reset, so this call is number 1.
    Around(Step::SetProperties, [&] { PreviewRenderer::SetProperties(settings); });
}

void FaultingRenderer::GetBitmapSize(HDC dc, SIZE& size) {
    const int call = Enter(Step::GetBitmapSize);
    {
        // The inner scope ends the detour before Leave, so a failure on exit never happens with
        // the import still redirected.
        std::optional<ImportDetour> detour;
        if (Due(Step::GetBitmapSize, Moment::Within, call)) {
            // The detour calls Raise directly, without Fire, so the flag is set here.
            fired_ = true;
            detour.emplace(injection_.kind);
        }
        PreviewRenderer::GetBitmapSize(dc, size);
    }
    Leave(Step::GetBitmapSize, call);
}

BOOL FaultingRenderer::DrawSingleOutlined(HDC dc, const std::wstring& text, int angle,
                                          const RECT& page, const SIZE& document) {
    return Around(Step::DrawSingleOutlined, [&] {
        // Raised only around the base step: failures on entry or exit happen with the flag down,
        // and a DrawSingle call made by the base step runs as itself instead of being sent back
        // here.
        const auto inside = RaisedFlag(inOutline_);
        return PreviewRenderer::DrawSingleOutlined(dc, text, angle, page, document);
    });
}

void FaultingRenderer::DrawSingle(HDC dc, const std::wstring& text, int angle, const RECT& page,
                                  const SIZE& document) {
    // A redirected call counts as DrawSingleOutlined only, not as DrawSingle.
    if (outlined && !inOutline_) {
        DrawSingleOutlined(dc, text, angle, page, document);
        return;
    }
    Around(Step::DrawSingle, [&] { PreviewRenderer::DrawSingle(dc, text, angle, page, document); });
}

BOOL FaultingRenderer::DrawRepeatOutlined(HDC dc, const std::wstring& text, int angle,
                                          const RECT& page, const SIZE& document) {
    return Around(Step::DrawRepeatOutlined, [&] {
        const auto inside = RaisedFlag(inOutline_);
        return PreviewRenderer::DrawRepeatOutlined(dc, text, angle, page, document);
    });
}

void FaultingRenderer::DrawRepeat(HDC dc, const std::wstring& text, int angle, const RECT& page,
                                  const SIZE& document) {
    if (outlined && !inOutline_) {
        DrawRepeatOutlined(dc, text, angle, page, document);
        return;
    }
    Around(Step::DrawRepeat, [&] { PreviewRenderer::DrawRepeat(dc, text, angle, page, document); });
}

#define HOSTILE_PLAIN_STEP(result, name, parameters, arguments)                                    \
    result FaultingRenderer::name parameters {                                                     \
        return Around(Step::name, [&] { return PreviewRenderer::name arguments; });                \
    }
#define HOSTILE_OWN_STEP(result, name, parameters, arguments)
// Defines the PLAIN steps; the OWN ones expand to nothing because they are written out above.
HOSTILE_RENDERER_STEPS(HOSTILE_PLAIN_STEP, HOSTILE_OWN_STEP)
#undef HOSTILE_PLAIN_STEP
#undef HOSTILE_OWN_STEP

} // namespace hostile
