#pragma once
// A paint that hangs would run into the test harness's time-out and name nothing. This ends
// the process instead, with the description of the call that hung.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace hostile {

class HangWatch {
public:
    explicit HangWatch(double limitSeconds);
    ~HangWatch();
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

    // From now until Stop, running past the limit prints `what` and ends the process.
    void Start(const std::string& what);
    void Stop();

private:
    void Watch();

    const std::chrono::duration<double> limit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string what_;
    bool watching_ = false;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace hostile
