#pragma once
// One phone for engine tests: a call engine on our user agent with a media engine in test mode
// (a tone as the microphone, what is heard recorded to a WAV file), registered at the test
// registrar. The engine's own timers run on a fake clock the test moves; the user agent and
// the media run in real time.
#include "core/sip/call_engine.h"
#include "core/sip/media/media_engine.h"
#include "core/sip/ua_line_agent.h"
#include "core/state/fake_clock.h"
#include "qt_print.h"

#include <QPointer>
#include <QSet>
#include <QTest>

namespace kivo::sip::test {

class EnginePhone : public QObject {
public:
    // Without loopback ICE, in the loopback-only namespace of the media tests, the phone gathers
    // no ICE candidate at all.
    EnginePhone(const QString& user, double toneHz, const QString& record, bool loopbackIce = true)
    {
        media::EngineOptions o;
        o.input = media::InputMode::Tone;
        o.toneHz = toneHz;
        o.recordPath = record;
        o.loopbackIce = loopbackIce;
        m_media = std::make_shared<media::MediaEngine>(o);
        EngineDeps deps;
        deps.clock = clock;
        deps.makeAgent = [this](const UaSettings& s) {
            auto agent = std::make_unique<UaLineAgent>(s, m_media);
            m_agents << QPointer<UserAgent>(agent->userAgent());
            QObject::connect(agent->userAgent(), &UserAgent::callEvent, this, [this](Call* c, const CallEvent&) { followDtmf(c); });
            if (qEnvironmentVariableIsSet("KIVO_SIP_TRACE"))
                QObject::connect(agent->userAgent(), &UserAgent::traffic, this, [this](bool out, const QByteArray& m) {
                    qInfo().noquote() << (out ? "=> " : "<= ") + m_user + "\n" + QString::fromUtf8(m);
                });
            return agent;
        };
        deps.networkSignature = [] { return QStringLiteral("192.0.2.1"); };
        engine = std::make_unique<CallEngine>(std::move(deps));
        QObject::connect(engine.get(), &SipService::log, this, [this](const QString& l) { log << l; });
        QObject::connect(engine.get(), &SipService::calls, this, [this](const QList<CallInfo>& calls) {
            for (const CallInfo& c : calls) {
                QList<CallPhase>& seen = phases[c.id()];
                if (seen.isEmpty() || seen.last() != c.phase())
                    seen << c.phase();
            }
        });
        m_user = user;
    }

    void registerAt(const QString& wsUrl, int lineId = 1)
    {
        SipAccount a;
        a.id = lineId;
        a.wssUrl = wsUrl;
        a.domain = QStringLiteral("kivo.test");
        a.username = m_user;
        a.password = m_user + QStringLiteral("pw");
        engine->connect({a});
    }
    bool registered() const { return engine->lastStatus().registration == RegistrationStatus::registered; }

    std::optional<CallInfo> call(const QString& id) const
    {
        for (const CallInfo& c : engine->currentCalls())
            if (c.id() == id)
                return c;
        return std::nullopt;
    }
    // The first call in this phase (and direction), if any.
    std::optional<CallInfo> inPhase(CallPhase p, std::optional<CallDirection> d = std::nullopt) const
    {
        for (const CallInfo& c : engine->currentCalls())
            if (c.phase() == p && (!d || c.direction() == *d))
                return c;
        return std::nullopt;
    }
    QString place(const QString& target)
    {
        std::optional<bool> ok;
        engine->call(target, std::nullopt, [&](bool r) { ok = r; });
        if (!QTest::qWaitFor([&] { return ok.has_value(); }, 5000) || !*ok)
            return {};
        if (!QTest::qWaitFor([&] { return !engine->currentCalls().isEmpty(); }, 5000))
            return {};
        for (const CallInfo& c : engine->currentCalls())
            if (c.direction() == CallDirection::outgoing && !c.isEnded())
                return c.id();
        return {};
    }

    // The calls this phone's user agents still hold (ended ones too, until they delete them),
    // and the media sessions still alive.
    int liveCalls() const
    {
        int n = 0;
        for (const auto& ua : m_agents)
            if (ua)
                n += int(ua->findChildren<Call*>(Qt::FindDirectChildrenOnly).size());
        return n;
    }
    int liveMedia() const
    {
        return int(std::count_if(m_sessions.begin(), m_sessions.end(), [](const auto& pc) { return !pc.isNull(); }));
    }

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::unique_ptr<CallEngine> engine;
    QStringList log;
    QStringList digits;
    int reinvites = 0; // re-INVITEs the far end sent
    QHash<QString, QList<CallPhase>> phases;

private:
    void followDtmf(Call* call)
    {
        if (call && !m_followed.contains(call)) {
            m_followed.insert(call);
            QObject::connect(call, &Call::reinviteReceived, this, [this] { ++reinvites; });
        }
        auto* pc = call ? dynamic_cast<media::PeerConnection*>(call->media()) : nullptr;
        if (!pc || m_followed.contains(pc))
            return;
        m_followed.insert(pc);
        m_sessions << QPointer<media::PeerConnection>(pc);
        QObject::connect(pc, &media::PeerConnection::dtmfReceived, this, [this](const QString& d) { digits << d; });
    }

    QString m_user;
    std::shared_ptr<media::MediaEngine> m_media;
    QSet<const void*> m_followed;
    QList<QPointer<UserAgent>> m_agents;
    QList<QPointer<media::PeerConnection>> m_sessions;
};

} // namespace kivo::sip::test
