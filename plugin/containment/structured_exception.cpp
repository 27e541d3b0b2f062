/*
 * Turns a structured exception's code into a C++ throw: the code alone picks the class, while the
 * record supplies the address and the message text.
 */
#include "plugin/containment/structured_exception.h"

#include <cstdio>

namespace pvw {

namespace {

// A DWORD prints as at most eight hex digits, so hex has room: 0xC000001D ends the message with
// 0xc000001d.
std::string DescribeCode(DWORD code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(code));
    return std::string("unspecified Structured Exception0x") + hex + "\n";
}

} // namespace

structured_exception::structured_exception(const EXCEPTION_RECORD& record)
    : address_(record.ExceptionAddress), message_(DescribeCode(record.ExceptionCode)) {}

void TranslateStructuredException(unsigned code, EXCEPTION_POINTERS* pointers) {
    // Used when no record came: the exception then carries the code in its message and a null
    // address.
    EXCEPTION_RECORD fallback{};
    fallback.ExceptionCode = code;
    const EXCEPTION_RECORD& record = pointers != nullptr && pointers->ExceptionRecord != nullptr
                                         ? *pointers->ExceptionRecord
                                         : fallback;
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
        throw access_violation(record);
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        throw divide_by_zero(record);
    default:
        throw structured_exception(record);
    }
}

} // namespace pvw
