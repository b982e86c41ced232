/*
 * Stands in for the call engine in tests by recording requests as text instead of acting on them.
 * Published calls go in from the test, and the operations a view asks for come out as lines in one
 * list, in the order they were made. Taking over a call is answered before the request returns,
 * while a request for statistics waits until the test runs its stored callback.
 */
#pragma once
// An engine for the call views' tests: it holds the calls the test gives it and writes down
// every operation it is asked for.
#include "core/sip/sip_providers.h"

#include <QStringList>

namespace kivo::testing {

class RecordingEngine : public sip::IdleSipService {
public:
    using IdleSipService::IdleSipService;
    void show(const QList<sip::CallInfo>& calls) { publishCalls(calls); }

    void answer(const QString& id) override { ops << "answer " + id; }
    void hangup(const QString& id) override { ops << "hangup " + id; }
    // The flag is written as 0 or 1, so resuming call c1 is recorded as "held c1 0".
    void setHeld(const QString& id, bool held) override { ops << QStringLiteral("held %1 %2").arg(id).arg(held); }
    void setMuted(const QString& id, bool muted) override { ops << QStringLiteral("muted %1 %2").arg(id).arg(muted); }
    void sendDtmf(const QString& id, const QString& tones) override { ops << "dtmf " + id + " " + tones; }
    void transfer(const QString& id, const QString& target) override { ops << "transfer " + id + " " + target; }
    void dismissEnded(const QString& id) override { ops << "dismiss " + id; }
    void continueCall(const QString& dial, const std::optional<QString>& name, const QString& number,
                      const QDateTime& startedAt, std::function<void(bool)> done) override
    {
        // A missing name is recorded as "-", which keeps it distinct from an empty one.
        ops << QStringLiteral("continue %1 %2 %3").arg(dial, name.value_or(QStringLiteral("-")), number);
        continuedFrom = startedAt;
        done(canContinue);
    }
    void liveStats(const QString& id, std::function<void(std::optional<sip::CallStats>)> done) override
    {
        ++statsAsked;
        // The callback is kept rather than run, so a test decides when the figures arrive, or that
        // they never do.
        pendingStats.push_back({id, std::move(done)});
    }

    QStringList ops;
    bool canContinue = true;
    QDateTime continuedFrom;
    int statsAsked = 0;
    std::vector<std::pair<QString, std::function<void(std::optional<sip::CallStats>)>>> pendingStats;
};

} // namespace kivo::testing
