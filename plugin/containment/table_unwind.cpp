// x64 and ARM64: the boundary is a frame whose unwind information names
// PvwUnhandledAtBoundary as its handler, so a structured exception that nothing inside
// handled reaches it. It throws from our innermost frame when the machine finds a call site
// to throw from, and otherwise unwinds everything inside to the boundary.
#include "plugin/containment/table_unwind.h"

#include "plugin/containment/system_code.h"

namespace pvw::fault {

extern "C" EXCEPTION_DISPOSITION PvwUnhandledAtBoundary(EXCEPTION_RECORD* record, void* frame,
                                                        CONTEXT* faultContext,
                                                        DISPATCHER_CONTEXT* dispatch);

Frame StepOut(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    Frame frame;
    DWORD64 imageBase = 0;
    const std::uintptr_t pc = FaultProgramCounter(context);
    PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(pc, &imageBase, history);
    if (function == nullptr) {
        StepOutOfLeaf(context);
        return frame;
    }
    frame.functionStart = static_cast<std::uintptr_t>(imageBase + function->BeginAddress);
    void* handlerData = nullptr;
    DWORD64 establisher = 0;
    frame.handler = reinterpret_cast<void*>(RtlVirtualUnwind(
        UNW_FLAG_EHANDLER, imageBase, pc, function, &context, &handlerData, &establisher, nullptr));
    frame.handlerData = static_cast<const std::uint8_t*>(handlerData);
    return frame;
}

bool UnwindToOwnFrame(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    for (int depth = 0; depth < 256; ++depth) {
        if (IsInOwnCode(FaultProgramCounter(context)))
            return true;
        StepOut(context, history);
        if (FaultProgramCounter(context) == 0)
            return false;
    }
    return false;
}

extern "C" EXCEPTION_DISPOSITION PvwUnhandledAtBoundary(EXCEPTION_RECORD* record, void* frame,
                                                        CONTEXT* faultContext,
                                                        DISPATCHER_CONTEXT* dispatch) {
    const DWORD code = record->ExceptionCode;
    if ((record->ExceptionFlags & kUnwindingFlags) != 0 || IsCxxRuntimeCode(code) ||
        IsSystemCodeFault(record))
        return ExceptionContinueSearch;
    CallScope* scope = CurrentScope();
    if (scope == nullptr || scope->innermost == nullptr)
        return ExceptionContinueSearch;
    // Only the registers travel: a fault context may announce an extended state area beyond
    // the structure, which the copy does not carry and the system would then refuse.
    CONTEXT own = *faultContext;
    own.ContextFlags = CONTEXT_FULL;
    if (IsThrowUnderWay(scope)) {
        // Neither a throw nor an unwind: either could meet this failure again.
        LeaveForBoundary(scope, record, &own);
        RtlRestoreContext(&own, nullptr);
    }
    if (PlanThrowFromOwnFrame(own, dispatch->HistoryTable)) {
        NotePendingFault(scope, record);
        ThrowFromCallSite(own);
        RtlRestoreContext(&own, nullptr);
    }
    scope->innermost->code = code;
    scope->innermost->address = record->ExceptionAddress;
    // Otherwise unwind to the boundary: the frames inside get their unwind handlers run.
    CONTEXT scratch;
    RtlUnwindEx(frame, reinterpret_cast<void*>(&PvwCallWithHandlerResume), record,
                reinterpret_cast<void*>(1), &scratch, dispatch->HistoryTable);
    return ExceptionContinueSearch;
}

LONG LeaveForBoundary(CallScope* scope, const EXCEPTION_RECORD* record, CONTEXT* context) noexcept {
    if (scope->innermost == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;
    NotePendingFault(scope, record);
    ResumeAtBoundaryFrom(*context, record);
    return EXCEPTION_CONTINUE_EXECUTION;
}

void LinkFrameHandler(Boundary& boundary) noexcept {
    if (NT_TIB* tib = ThreadInformation())
        boundary.handlerList = tib->ExceptionList;
}

void UnlinkFrameHandler(Boundary& boundary) noexcept {
    if (NT_TIB* tib = ThreadInformation())
        tib->ExceptionList = static_cast<EXCEPTION_REGISTRATION_RECORD*>(boundary.handlerList);
}

bool CallUnderBoundaryHandler(void (*body)(void*), void* context) {
    return PvwCallWithHandler(body, context) != 0;
}

} // namespace pvw::fault
