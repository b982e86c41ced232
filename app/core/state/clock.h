#pragma once
// The one source of time and timers for App's rules (debounces, back-offs, removal delays),
// so tests can run them without sleeping (FakeClock).
#include "container.h"

#include <QDateTime>
#include <chrono>
#include <functional>
#include <memory>

namespace kivo::state {

// A pending timer; cancelling (or dropping the last handle to) it stops it.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void cancel() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Calls `fire` once after `delay` on the event loop, unless the timer is cancelled first.
    [[nodiscard]] virtual std::shared_ptr<Timer> after(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
};

// Real time, Qt timers.
std::shared_ptr<Clock> systemClock();

// The clock App uses; tests override it with a FakeClock.
extern const Provider<std::shared_ptr<Clock>> clockProvider;

} // namespace kivo::state
