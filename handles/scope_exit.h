#pragma once
// Runs a function when the scope ends, on every way out, unless dismissed.
#include <utility>

namespace pvw {

template <class Function> class scope_exit {
public:
    explicit scope_exit(Function function) noexcept : function_(std::move(function)) {}
    ~scope_exit() {
        if (armed_)
            function_();
    }
    scope_exit(const scope_exit&) = delete;
    scope_exit& operator=(const scope_exit&) = delete;
    void dismiss() noexcept { armed_ = false; }

private:
    Function function_;
    bool armed_ = true;
};

} // namespace pvw
