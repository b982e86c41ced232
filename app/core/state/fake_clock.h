/*
 * Holds timers in a map sorted by due time and then by creation, and fires them on the thread that
 * calls advance(). The map has only weak handles, so a timer lives as long as the caller keeps
 * what after() returned.
 */
#pragma once
// A clock for tests: time moves only when the test advances it, and due timers fire in order.
#include "clock.h"

#include <map>
#include <memory>

namespace kivo::state {

class FakeClock : public Clock, public std::enable_shared_from_this<FakeClock> {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 16), QTime(9, 0)))
        : m_now(std::move(start))
    {
    }

    QDateTime now() const override { return m_now; }

    std::shared_ptr<Timer> after(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        auto t = std::make_shared<FakeTimer>();
        t->due = m_now.addMSecs(delay.count());
        t->fire = std::move(fire);
        // The sequence number keeps timers with equal due times apart; without it emplace would
        // drop the second.
        m_timers.emplace(std::make_pair(t->due, m_seq++), t);
        return t;
    }

    // Moves time forward, firing every timer that falls due on the way.
    void advance(std::chrono::milliseconds by)
    {
        const QDateTime end = m_now.addMSecs(by.count());
        // The first entry is looked up anew each round, so timers started by callbacks count too.
        // From 9:00:00, a 2 s timer that starts another 2 s one fires at 9:00:02 and 9:00:04
        // within advance(5s), which ends at 9:00:05.
        while (!m_timers.empty() && m_timers.begin()->first.first <= end) {
            auto it = m_timers.begin();
            std::weak_ptr<FakeTimer> weak = it->second;
            m_now = it->first.first;
            m_timers.erase(it);
            // The locked handle keeps the timer alive if its callback drops the last other one.
            if (auto t = weak.lock(); t && !t->cancelled)
                t->fire();
        }
        m_now = end;
    }

    // Cancelled and dropped timers stay in the map until time passes them, so its size would count
    // too many.
    int pendingTimers() const
    {
        int n = 0;
        for (auto& [k, w] : m_timers)
            if (auto t = w.lock(); t && !t->cancelled)
                ++n;
        return n;
    }

private:
    struct FakeTimer : Timer {
        QDateTime due;
        std::function<void()> fire;
        bool cancelled = false;
        void cancel() override { cancelled = true; }
    };
    QDateTime m_now;
    quint64 m_seq = 0;
    std::map<std::pair<QDateTime, quint64>, std::weak_ptr<FakeTimer>> m_timers;
};

} // namespace kivo::state
