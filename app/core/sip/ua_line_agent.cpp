/*
 * Adapts the SIP user agent to the line agent interface of the engine. Commands go straight down
 * to UserAgent or Call, while call events come up through wrap(), which gives each Call one
 * lasting wrapper. A wrapper can outlive its Call for a short time, so it holds the Call in a
 * QPointer and answers with empty values or false once it is gone. The media factory is shared and
 * has to stay alive until the user agent has been deleted.
 */
#include "ua_line_agent.h"

#include "core/sip/media/peer_connection.h"
#include "core/sip/ua/refer_subscription.h"
#include "core/sip/ua/sip_headers.h"
#include "core/state/next_turn.h"

namespace kivo::sip {
namespace {

// One call of the user agent. The user agent deletes its calls some time after their end;
// this wrapper follows it.
class UaAgentCall : public AgentCall {
public:
    UaAgentCall(Call* call, QObject* parent) : AgentCall(parent), m_call(call)
    {
        // Both kinds of request can carry a new identity for the remote side, so they share one
        // handler.
        QObject::connect(call, &Call::updateReceived, this, &UaAgentCall::offered);
        QObject::connect(call, &Call::reinviteReceived, this, &UaAgentCall::offered);
        QObject::connect(call, &Call::holdFailed, this, &AgentCall::holdFailed);
    }

    QString id() const override { return m_call ? m_call->id() : QString(); }
    // Falls back to outgoing once the call is gone, so the direction should be read while the call
    // still exists.
    CallDirection direction() const override
    {
        return m_call && m_call->direction() == Call::Direction::Incoming ? CallDirection::incoming : CallDirection::outgoing;
    }
    QString remoteIdentity() const override { return m_call ? m_call->remoteIdentity() : QString(); }
    QString remoteDisplayName() const override { return m_call ? m_call->remoteDisplayName() : QString(); }
    QString remoteHost() const override
    {
        // The host is taken from the parsed URI; a URI that does not parse gives an empty string,
        // as a deleted call does.
        const auto uri = m_call ? parseUri(m_call->remoteUri().toUtf8()) : std::nullopt;
        return uri ? QString::fromUtf8(uri->host) : QString();
    }
    std::optional<QString> sipCallId() const override
    {
        const QString id = m_call ? m_call->sipCallId() : QString();
        // An empty id is turned into no value, so callers need to test for one case only.
        return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    }
    QStringList inviteHeader(const QString& name) const override { return m_call ? m_call->requestHeader(name) : QStringList(); }
    QString answerSteps() const override { return m_call ? m_call->answerSteps() : QString(); }

    void answer(const MediaOptions& media) override
    {
        if (m_call)
            m_call->answer(CallOptions{media, {}});
    }
    void end(std::optional<int> statusCode) override
    {
        if (m_call)
            m_call->end(statusCode);
    }
    bool hold() override { return m_call && m_call->hold(); }
    bool unhold() override { return m_call && m_call->unhold(); }
    void mute() override
    {
        if (m_call)
            m_call->mute();
    }
    void unmute() override
    {
        if (m_call)
            m_call->unmute();
    }
    bool sendDtmf(const QString& tones) override { return m_call && m_call->sendDtmf(tones); }
    // Returns null with a reason in error when the call is gone; otherwise Call::refer() receives
    // the error pointer and may return null itself. On success the outcome arrives through the
    // watch, where a failed request shows up as refused, apart from failed.
    TransferWatch* refer(const QString& address, QString* error) override
    {
        if (!m_call) {
            if (error)
                *error = QStringLiteral("the call has ended");
            return nullptr;
        }
        ReferSubscription* sub = m_call->refer(address, error);
        if (!sub)
            return nullptr;
        auto* watch = new TransferWatch(sub);
        QObject::connect(sub, &ReferSubscription::succeeded, watch, &TransferWatch::succeeded);
        QObject::connect(sub, &ReferSubscription::failed, watch, &TransferWatch::failed);
        QObject::connect(sub, &ReferSubscription::requestFailed, watch, &TransferWatch::refused);
        return watch;
    }
    // The devices the call's media goes without, told once each; a restarted media session
    // tells again only what it newly misses.
    void followMedia()
    {
        // Runs after each call event, because the media session may appear or be replaced at any
        // of them. Media of another type is ignored.
        auto* pc = m_call ? dynamic_cast<media::PeerConnection*>(m_call->media()) : nullptr;
        if (!pc || pc == m_followed)
            return;
        // Remembering the session avoids connecting twice to the same one. The QPointer turns null
        // when the session is deleted, so a new one at the same address is not mistaken for it.
        m_followed = pc;
        QObject::connect(pc, &media::PeerConnection::deviceMissing, this, &UaAgentCall::tellMissing);
        // Devices found missing before the connection was made are caught up here; tellMissing()
        // drops those already told.
        for (const QString& kind : pc->missingDevices())
            tellMissing(kind);
    }

    bool restartMedia() override { return m_call && m_call->restartMedia(); }
    bool hasMedia() const override { return m_call && m_call->media(); }
    // Without an open media session the result is no value, and the same holds when the statistics
    // report an error, so done needs no error argument.
    void readStats(std::function<void(std::optional<MediaStats>)> done) override
    {
        auto* pc = m_call ? dynamic_cast<media::PeerConnection*>(m_call->media()) : nullptr;
        if (!pc || pc->isClosed()) {
            // Deferred, so that done does not run while the caller is still inside readStats().
            state::deferToNextTurn(this, [done] { done(std::nullopt); });
            return;
        }
        pc->getStats([done](const media::StatsReports& reports, const QString& error) {
            done(error.isEmpty() ? std::optional<MediaStats>(reports) : std::nullopt);
        });
    }

private:
    // The signal is sent for each such request, with an empty list when it has no
    // P-Asserted-Identity header.
    void offered(const SipMessage& request)
    {
        QStringList values;
        for (const QByteArray& v : request.headerValues("P-Asserted-Identity"))
            values << QString::fromUtf8(v);
        Q_EMIT identityOffered(values);
    }

    void tellMissing(const QString& kind)
    {
        // The list belongs to the wrapper and not to the session, so it spans media restarts. If
        // the first session lacks device A and the next lacks A and B, only B is told the second
        // time.
        if (m_told.contains(kind))
            return;
        m_told << kind;
        Q_EMIT deviceMissing(kind);
    }

    QPointer<Call> m_call;
    QPointer<media::PeerConnection> m_followed;
    QStringList m_told;
};

} // namespace

// m_media is declared before m_ua and so is initialised first, which makes m_media.get() valid for
// the user agent.
UaLineAgent::UaLineAgent(const UaSettings& settings, std::shared_ptr<MediaFactory> media, QObject* parent)
    : LineAgent(parent), m_media(std::move(media)), m_ua(new UserAgent(settings, m_media.get(), this))
{
    QObject::connect(m_ua, &UserAgent::transportEvent, this, &LineAgent::transportEvent);
    QObject::connect(m_ua, &UserAgent::registrationEvent, this, &LineAgent::registrationEvent);
    QObject::connect(m_ua, &UserAgent::callEvent, this, [this](Call* call, const CallEvent& e) {
        if (!call)
            return;
        AgentCall* wrapped = wrap(call);
        // The event goes out before followMedia(), so on the first event of a call the listener
        // can connect to the wrapper before deviceMissing is emitted.
        Q_EMIT callEvent(wrapped, e);
        if (auto* ua = dynamic_cast<UaAgentCall*>(wrapped))
            ua->followMedia();
    });
}

UaLineAgent::~UaLineAgent()
{
    // Left to the QObject destructor, the user agent would be deleted after the members, m_media
    // included. Deleting it here also lets the destroyed handlers of its calls still find m_calls
    // intact.
    delete m_ua; // before the media factory goes
}

// Returns the same wrapper for the same Call each time, so the engine can compare and store the
// pointer.
AgentCall* UaLineAgent::wrap(Call* call)
{
    if (AgentCall* known = m_calls.value(call))
        return known;
    auto* wrapped = new UaAgentCall(call, this);
    m_calls.insert(call, wrapped);
    // The pointer serves only as a key here, since the Call is already being destroyed. Removing
    // the entry matters because a later Call may get the same address and would otherwise inherit
    // the old wrapper.
    QObject::connect(call, &QObject::destroyed, this, [this, call] {
        if (AgentCall* w = m_calls.take(call))
            w->deleteLater();
    });
    return wrapped;
}

void UaLineAgent::start() { m_ua->start(); }
void UaLineAgent::stop() { m_ua->stop(); }
bool UaLineAgent::isConnected() const { return m_ua->isConnected(); }
bool UaLineAgent::isRegistered() const { return m_ua->isRegistered(); }
void UaLineAgent::registerNow() { m_ua->registerNow(); }
void UaLineAgent::unregister(std::function<void()> done) { m_ua->unregister(std::move(done)); }

AgentCall* UaLineAgent::call(const QString& target, const MediaOptions& media, QString* error)
{
    // Events raised while the call starts may already have created its wrapper through the
    // callEvent handler; wrap() then returns that one.
    Call* c = m_ua->call(target, CallOptions{media, {}}, error);
    return c ? wrap(c) : nullptr;
}

LineAgentFactory uaLineAgents(std::shared_ptr<MediaFactory> media)
{
    // The lambda holds its own share of the factory, so agents can still be made after the caller
    // has let go of it.
    return [media](const UaSettings& settings) { return std::make_unique<UaLineAgent>(settings, media); };
}

} // namespace kivo::sip
