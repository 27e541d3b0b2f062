#pragma once
// One owner for every kind of handle. A kind's traits say what its handle is, which value
// means "none" (CreateFileW and FindFirstFileW fail with INVALID_HANDLE_VALUE, everything
// else with null) and how a handle is given back. The owner closes on every way out,
// exceptions included; it moves, never copies.
#include <utility>

namespace pvw {

template <class Traits> class unique_handle {
public:
    using handle_type = typename Traits::type;

    unique_handle() = default;
    explicit unique_handle(handle_type handle) noexcept : handle_(handle) {}
    ~unique_handle() { reset(); }
    unique_handle(unique_handle&& other) noexcept : handle_(other.release()) {}
    unique_handle& operator=(unique_handle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    unique_handle(const unique_handle&) = delete;
    unique_handle& operator=(const unique_handle&) = delete;

    handle_type get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Traits::invalid(); }
    handle_type release() noexcept { return std::exchange(handle_, Traits::invalid()); }
    void reset(handle_type handle = Traits::invalid()) noexcept {
        if (handle_ != Traits::invalid())
            Traits::close(handle_);
        handle_ = handle;
    }

private:
    handle_type handle_ = Traits::invalid();
};

// The traits of a kind whose "none" is null and that Close(handle) gives back.
template <class Handle, auto Close> struct null_none_traits {
    using type = Handle;
    static type invalid() noexcept { return nullptr; }
    static void close(type handle) noexcept { Close(handle); }
};

} // namespace pvw
