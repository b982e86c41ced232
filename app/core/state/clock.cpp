#include "clock.h"

#include <QTimer>

namespace kivo::state {

namespace {

// The Qt timer is not owned by the handle, so a handle may be dropped from inside its own
// callback; dropping or cancelling it only sets a flag the callback checks.
class QtTimer : public Timer {
public:
    QtTimer(std::chrono::milliseconds delay, std::function<void()> fire)
    {
        auto cancelled = m_cancelled;
        QTimer::singleShot(delay, [cancelled, fire = std::move(fire)] {
            if (!*cancelled)
                fire();
        });
    }
    ~QtTimer() override { *m_cancelled = true; }
    void cancel() override { *m_cancelled = true; }

private:
    std::shared_ptr<bool> m_cancelled = std::make_shared<bool>(false);
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::shared_ptr<Timer> after(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        return std::make_shared<QtTimer>(delay, std::move(fire));
    }
};

} // namespace

std::shared_ptr<Clock> systemClock()
{
    static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

const Provider<std::shared_ptr<Clock>> clockProvider("clock", [](Ref&) { return systemClock(); });

} // namespace kivo::state
