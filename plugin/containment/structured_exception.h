#pragma once
// Processor faults (structured exceptions) carried as ordinary C++ exceptions.
#include <windows.h>

#include <exception>
#include <string>

namespace pvw {

class structured_exception : public std::exception {
public:
    explicit structured_exception(const EXCEPTION_RECORD& record);
    const char* what() const noexcept override { return message_.c_str(); }
    void* address() const noexcept { return address_; }

private:
    void* address_;
    std::string message_;
};

class access_violation : public structured_exception {
public:
    using structured_exception::structured_exception;
    const char* what() const noexcept override { return "access violation"; }
};

class divide_by_zero : public structured_exception {
public:
    using structured_exception::structured_exception;
    const char* what() const noexcept override { return "divide by zero"; }
};

// Throws the exception class that belongs to the fault's code.
[[noreturn]] void TranslateStructuredException(unsigned code, EXCEPTION_POINTERS* pointers);

} // namespace pvw
