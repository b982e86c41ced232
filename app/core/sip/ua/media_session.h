#pragma once
// The SDP offer/answer seam between the SIP user agent and the media engine.
// The user agent owns one MediaSession per call and drives it; the media engine implements it.
// Header only: neither side links the other. Every callback runs on the Qt event loop, later
// (never inside the call that started the work).
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kivo::sip {

struct IceServer {
    QStringList urls;   // "stun:host:port", "turn:host:port?transport=udp", "turns:..."
    QString username;   // empty for STUN
    QString credential; // empty for STUN
};

struct MediaOptions {
    QList<IceServer> iceServers;
    bool relayOnly = false; // ICE transport policy "relay"
};

// Direction we offer for our audio: sendrecv normally, sendonly to hold, inactive when both
// sides hold.
enum class MediaDirection { SendRecv, SendOnly, RecvOnly, Inactive };

struct SdpResult {
    QString sdp;   // the local description, complete (candidates gathered, not trickled)
    QString error; // non-empty on failure; sdp is then empty
    // How long the media's steps took, for the engine's log ("answer made 31 ms, ..."); may
    // be empty.
    QString steps = {};
    bool ok() const { return error.isEmpty(); }
};

class MediaSession {
public:
    using SdpCallback = std::function<void(const SdpResult&)>;
    using DoneCallback = std::function<void(const QString& error)>; // empty error on success

    virtual ~MediaSession() = default;
    // A local offer for a new call or a re-offer (hold, resume) on a running one.
    virtual void createOffer(MediaDirection direction, SdpCallback done) = 0;
    // A re-offer with fresh ICE credentials and DTLS, for a call whose network changed. A
    // session that cannot restart its transport offers as usual.
    virtual void createRestartOffer(MediaDirection direction, SdpCallback done) { createOffer(direction, std::move(done)); }
    // The far end offered (initial INVITE or re-INVITE/UPDATE with new media): apply it and answer.
    virtual void createAnswer(const QString& remoteOffer, MediaDirection direction, SdpCallback done) = 0;
    // The far end answered our offer; also used for the provisional answer of early media (183).
    virtual void setRemoteAnswer(const QString& remoteAnswer, DoneCallback done) = 0;
    // Our last offer will never be answered (the far end refused it, or the ACK after the 200
    // that carried it brought no answer): the media goes back to what was agreed before, ready
    // for the next offer from either side. Nothing when no offer of ours is open.
    virtual void cancelOffer() {}
    // Stops or resumes sending the microphone's audio; the call and its negotiation stay as
    // they are.
    virtual void setMuted(bool muted) = 0;
    // Queues DTMF tones as RFC 2833 telephone events ("0"-"9", "*", "#", "A"-"D"; others are
    // skipped), each toneMs long with gapMs between. False when no telephone-event format was
    // negotiated.
    virtual bool sendDtmf(const QString& tones, int toneMs = 100, int gapMs = 70) = 0;
    // Ends the media; the session makes no further callbacks after this.
    virtual void close() = 0;
};

class MediaFactory {
public:
    virtual ~MediaFactory() = default;
    virtual std::unique_ptr<MediaSession> createSession(const MediaOptions& options) = 0;
};

} // namespace kivo::sip
