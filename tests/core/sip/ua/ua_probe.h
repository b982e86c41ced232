/*
 * Subscribes to a user agent's signals and appends each event and raw message to lists in order of
 * arrival, which tests then count or search. The wait functions poll those same lists while the Qt
 * event loop runs, so an event that has already come satisfies a wait at once. The probe removes
 * nothing itself, so its counts cover its whole life. Create it before the agent starts, or the
 * first events are missed.
 */
#pragma once
// Records what a user agent reports, for assertions in tests.
#include "core/sip/ua/refer_subscription.h"
#include "core/sip/ua/user_agent.h"

#include <QTest>

namespace kivo::sip::test {

struct SeenCallEvent {
    // Turns null once the Call is deleted; compare callId when the object may be gone.
    QPointer<Call> call;
    QString callId; // the user agent's id, kept after the call object is gone
    CallEvent event;
};

class UaProbe : public QObject {
public:
    explicit UaProbe(UserAgent* ua) : ua(ua)
    {
        connect(ua, &UserAgent::transportEvent, this, [this](const TransportEvent& e) { transport << e; });
        connect(ua, &UserAgent::registrationEvent, this, [this](const RegistrationEvent& e) { registration << e; });
        connect(ua, &UserAgent::callEvent, this, [this](Call* c, const CallEvent& e) { calls << SeenCallEvent{c, c->id(), e}; });
        connect(ua, &UserAgent::traffic, this, [this](bool out, const QByteArray& m) {
            (out ? sent : received) << m;
            if (qEnvironmentVariableIsSet("KIVO_SIP_TRACE"))
                qInfo().noquote() << (out ? "=> " : "<= ") + this->ua->settings().uri + "\n" + QString::fromUtf8(m);
        });
    }

    int count(TransportState s) const
    {
        return int(std::count_if(transport.begin(), transport.end(), [s](const TransportEvent& e) { return e.state == s; }));
    }
    int count(RegistrationState s) const
    {
        return int(std::count_if(registration.begin(), registration.end(), [s](const RegistrationEvent& e) { return e.state == s; }));
    }
    // The oldest match wins, and an empty callId matches any call. The result points into the
    // list, so fetch it again after a wait, when appended events may have moved the entries.
    const SeenCallEvent* find(CallEventKind kind, const QString& callId = {}) const
    {
        for (const SeenCallEvent& e : calls)
            if (e.event.kind == kind && (callId.isEmpty() || e.callId == callId))
                return &e;
        return nullptr;
    }
    bool waitFor(CallEventKind kind, const QString& callId = {}, int ms = 10000) const
    {
        return QTest::qWaitFor([&] { return find(kind, callId) != nullptr; }, ms);
    }
    // n is the total since the probe was made, not a number of new events: after one Registered,
    // waiting for the next takes n = 2.
    bool waitFor(RegistrationState s, int n = 1, int ms = 10000) const
    {
        return QTest::qWaitFor([&] { return count(s) >= n; }, ms);
    }
    bool waitFor(TransportState s, int n = 1, int ms = 10000) const
    {
        return QTest::qWaitFor([&] { return count(s) >= n; }, ms);
    }
    int sentCount(const QByteArray& startLine) const
    {
        return int(std::count_if(sent.begin(), sent.end(), [&](const QByteArray& m) { return m.startsWith(startLine); }));
    }
    int receivedCount(const QByteArray& startLine) const
    {
        return int(std::count_if(received.begin(), received.end(), [&](const QByteArray& m) { return m.startsWith(startLine); }));
    }

    UserAgent* ua;
    QList<TransportEvent> transport;
    QList<RegistrationEvent> registration;
    QList<SeenCallEvent> calls;
    QList<QByteArray> sent;
    QList<QByteArray> received;
};

} // namespace kivo::sip::test
