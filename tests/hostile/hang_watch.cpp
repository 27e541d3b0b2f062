/*
 * Runs a watchdog thread that sleeps until Start names a call, then waits for Stop, a new
 * description or the limit. The mutex guards the description and both flags.
 */
#include "hostile/hang_watch.h"

#include <windows.h>

#include <cstdio>

namespace hostile {

HangWatch::HangWatch(double limitSeconds) : limit_(limitSeconds), thread_([this] { Watch(); }) {}

HangWatch::~HangWatch() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    // Joined after the lock is released, because Watch needs the mutex to see the ending flag.
    thread_.join();
}

void HangWatch::Start(const std::string& what) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        what_ = what;
        watching_ = true;
    }
    changed_.notify_all();
}

void HangWatch::Stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        watching_ = false;
    }
    changed_.notify_all();
}

void HangWatch::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!ending_) {
        if (!watching_) {
            changed_.wait(lock);
            continue;
        }
        // Copied because the wait releases the mutex and Start may replace the text; a different
        // text starts a fresh limit.
        const std::string what = what_;
        if (changed_.wait_for(lock, limit_, [&] { return ending_ || !watching_ || what_ != what; }))
            continue;
        std::fprintf(stderr, "\nA call ran for more than %.0f s and is taken as hung: %s\n",
                     limit_.count(), what.c_str());
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
}

} // namespace hostile
