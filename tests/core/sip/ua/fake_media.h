/*
 * The factory hands out sessions that all write to its one log, which a test reads to see what the
 * user agent asked of its media. Each session keeps its own SDP version and whether an offer is
 * open. That state changes at the call itself, while the callbacks come a moment later, so a test
 * meets the same gap as with slow media.
 */
#pragma once
// A media side for user agent tests: answers every offer/answer step later on the event loop
// with small, valid SDP that states the direction it was asked for. Like the real media, it
// cannot take the far end's offer while one of ours waits for its answer.
#include "core/sip/ua/media_session.h"

#include <QObject>
#include <QTimer>

namespace kivo::sip::test {

inline QString directionText(MediaDirection d)
{
    switch (d) {
    case MediaDirection::SendRecv: return QStringLiteral("sendrecv");
    case MediaDirection::SendOnly: return QStringLiteral("sendonly");
    case MediaDirection::RecvOnly: return QStringLiteral("recvonly");
    case MediaDirection::Inactive: break;
    }
    return QStringLiteral("inactive");
}

// The version lands in the o= line, where SDP expects a higher number for each changed
// description.
inline QString fakeSdp(MediaDirection d, int version)
{
    return QStringLiteral("v=0\r\no=- 4242 %1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                          "m=audio 40000 UDP/TLS/RTP/SAVPF 111 101\r\na=rtpmap:111 opus/48000/2\r\n"
                          "a=rtpmap:101 telephone-event/48000\r\na=%2\r\n")
        .arg(version)
        .arg(directionText(d));
}

struct FakeMediaLog {
    int sessions = 0;
    int closed = 0;
    QStringList remoteSdps;
    QStringList dtmf;
    QList<bool> mutes;
    int cancelledOffers = 0;
    // Works once: the next createOffer reads it and clears it.
    bool failNextOffer = false;
};

// Holds a plain pointer to the log, so the log must outlive the session.
class FakeMediaSession : public MediaSession {
public:
    explicit FakeMediaSession(FakeMediaLog* log) : m_log(log), m_guard(new QObject) {}
    ~FakeMediaSession() override { delete m_guard; }

    void createOffer(MediaDirection d, SdpCallback done) override
    {
        const bool fail = std::exchange(m_log->failNextOffer, false);
        // A failed offer opens nothing, but it leaves an earlier open one as it was.
        m_offerOpen = m_offerOpen || !fail;
        later([=, this] { done(fail ? SdpResult{{}, QStringLiteral("no audio device")} : SdpResult{fakeSdp(d, ++m_version), {}}); });
    }
    void createAnswer(const QString& offer, MediaDirection d, SdpCallback done) override
    {
        m_log->remoteSdps << offer;
        // Taken at the time of the call, so cancelling the offer before the callback runs does not
        // change this result.
        const bool open = m_offerOpen;
        later([=, this] { done(open ? SdpResult{{}, QStringLiteral("an offer of ours waits for its answer")} : SdpResult{fakeSdp(d, ++m_version), {}}); });
    }
    void setRemoteAnswer(const QString& answer, DoneCallback done) override
    {
        m_log->remoteSdps << answer;
        m_offerOpen = false;
        later([=] { done({}); });
    }
    void cancelOffer() override
    {
        // Counts only an offer that was really open; a second call does nothing.
        if (std::exchange(m_offerOpen, false))
            ++m_log->cancelledOffers;
    }
    void setMuted(bool muted) override { m_log->mutes << muted; }
    bool sendDtmf(const QString& tones, int, int) override
    {
        m_log->dtmf << tones;
        return true;
    }
    void close() override
    {
        // Closing twice counts once.
        if (!m_closed)
            ++m_log->closed;
        m_closed = true;
    }

private:
    // Two things stop a late callback: closing the session makes it skip, and deleting the guard
    // in the destructor drops the timer, so the captured session is not used after it is gone.
    template <typename F> void later(F f)
    {
        QTimer::singleShot(1, m_guard, [this, f] {
            if (!m_closed)
                f();
        });
    }
    FakeMediaLog* m_log;
    QObject* m_guard;
    bool m_closed = false;
    bool m_offerOpen = false;
    int m_version = 0;
};

class FakeMediaFactory : public MediaFactory {
public:
    std::unique_ptr<MediaSession> createSession(const MediaOptions& options) override
    {
        ++log.sessions;
        lastOptions = options;
        // The session points into this factory, so the factory has to outlive it.
        return std::make_unique<FakeMediaSession>(&log);
    }
    FakeMediaLog log;
    MediaOptions lastOptions;
};

} // namespace kivo::sip::test
