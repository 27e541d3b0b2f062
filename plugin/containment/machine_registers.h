#pragma once
// The few registers containment reads or sets, for each machine the plug-in is built for:
// the program counter of a fault, the stack's end, the floating-point modes.
#include <windows.h>

#include <cstdint>

namespace pvw {

#if defined(__i386__)
#define PVW_MACHINE_X86 1
#elif defined(__x86_64__)
#define PVW_MACHINE_X64 1
#elif defined(__aarch64__)
#define PVW_MACHINE_ARM64 1
#else
#error "containment knows x86, x64 and ARM64 only"
#endif

inline std::uintptr_t FaultProgramCounter(const CONTEXT& context) noexcept {
#if defined(PVW_MACHINE_X86)
    return context.Eip;
#elif defined(PVW_MACHINE_X64)
    return context.Rip;
#else
    return context.Pc;
#endif
}

// The lowest address of the thread's stack reservation (the TEB's DeallocationStack).
inline std::uintptr_t StackReservationBottom() noexcept {
#if defined(PVW_MACHINE_X86)
    std::uintptr_t bottom;
    asm("movl %%fs:0xE0C, %0" : "=r"(bottom));
    return bottom;
#elif defined(PVW_MACHINE_X64)
    std::uintptr_t bottom;
    asm("movq %%gs:0x1478, %0" : "=r"(bottom));
    return bottom;
#else
    // Asked of the system: x18 should hold the TEB, but a system built with gcc (the arm64
    // Wine under test) may leave anything there (fault_table_unwind_arm64.cpp).
    ULONG_PTR low = 0, high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return low;
#endif
}

// The floating-point environment a host had on entry.
struct FloatingPointState {
#if defined(PVW_MACHINE_ARM64)
    std::uint64_t fpcr;
    std::uint64_t fpsr;
#else
    unsigned char x87[28]; // fnstenv image: control, status and tag words and pointers
    unsigned int mxcsr;
#endif
};

#if defined(PVW_MACHINE_ARM64)
// Round to nearest, no flush to zero, no default NaN, every trap off: what Windows starts
// ARM64 threads with.
constexpr std::uint64_t kFixedFpcr = 0;

inline void EnterFixedFloatingPoint(FloatingPointState& saved) noexcept {
    asm volatile("mrs %0, fpcr" : "=r"(saved.fpcr));
    asm volatile("mrs %0, fpsr" : "=r"(saved.fpsr));
    asm volatile("msr fpcr, %0" : : "r"(kFixedFpcr));
    asm volatile("msr fpsr, %0" : : "r"(std::uint64_t{0}));
}

inline void LeaveFixedFloatingPoint(const FloatingPointState& saved) noexcept {
    asm volatile("msr fpsr, %0" : : "r"(saved.fpsr));
    asm volatile("msr fpcr, %0" : : "r"(saved.fpcr));
}
#else
// Precision control 10b (double), round to nearest, every exception masked. FNINIT would give
// 0x037F (extended precision); Windows starts 32-bit programs in double precision, and the
// runtime computes sin and cos on the x87 in both builds, so this fixes their last bit.
constexpr unsigned short kFixedX87Control = 0x027F;
constexpr unsigned int kFixedMxcsr = 0x1F80; // all masked, nearest, no flush to zero

inline void EnterFixedFloatingPoint(FloatingPointState& saved) noexcept {
    asm volatile("fnstenv %0" : "=m"(saved.x87));
    asm volatile("fnclex");
    const unsigned short control = kFixedX87Control;
    asm volatile("fldcw %0" : : "m"(control));
    asm volatile("stmxcsr %0" : "=m"(saved.mxcsr));
    const unsigned int mxcsr = kFixedMxcsr;
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

inline void LeaveFixedFloatingPoint(const FloatingPointState& saved) noexcept {
    asm volatile("fnclex");
    asm volatile("fldenv %0" : : "m"(saved.x87));
    asm volatile("ldmxcsr %0" : : "m"(saved.mxcsr));
}
#endif

} // namespace pvw

// Tells the compiler that every register a caller may keep a value in is changed here, so
// that the function saves them all on entry and gives them back on every way out.
#if defined(PVW_MACHINE_X86)
#define PVW_SAVE_CALLEE_SAVED_REGISTERS() asm volatile("" : : : "ebx", "esi", "edi", "memory")
#elif defined(PVW_MACHINE_X64)
#define PVW_SAVE_CALLEE_SAVED_REGISTERS()                                                          \
    asm volatile(""                                                                                \
                 :                                                                                 \
                 :                                                                                 \
                 : "rbx", "rsi", "rdi", "r12", "r13", "r14", "r15", "xmm6", "xmm7", "xmm8",        \
                   "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15", "memory")
#else
#define PVW_SAVE_CALLEE_SAVED_REGISTERS()                                                          \
    asm volatile(""                                                                                \
                 :                                                                                 \
                 :                                                                                 \
                 : "x19", "x20", "x21", "x22", "x23", "x24", "x25", "x26", "x27", "x28", "d8",     \
                   "d9", "d10", "d11", "d12", "d13", "d14", "d15", "memory")
#endif
