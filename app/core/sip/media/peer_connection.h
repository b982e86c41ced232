#pragma once
// One call's media: the offer/answer seam the user agent drives, plus mute, RFC 4733 DTMF,
// statistics and the call's audio devices. Non-trickle: every SDP handed over carries the
// gathered candidates (gathering is cut off after the engine's cap).
// webrtcbin 1.22 cannot change a transceiver's direction once negotiated, so it always runs
// sendrecv: the direction lives in the SDP we exchange and in valves on our own streams.
#include "call_pipeline.h"
#include "core/sip/ua/media_session.h"

#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QTimer>

namespace kivo::media {

class WavWriter;

struct SessionConfig {
    PipelineConfig pipeline;
    sip::MediaOptions options;
    int gatherCapMs = 3000;
    // Once this long has passed and a candidate of our own exists, an offer goes out without
    // waiting for STUN or TURN servers that have not answered yet (a stalled server must not
    // hold a call for seconds). An answer goes with the first candidates, at once: the caller
    // waits for it, and the far end finds our address from our checks if it needs another.
    // Relay-only calls wait for their relay.
    int serverGraceMs = 150;
    QString recordPath; // test mode: what is heard is written here
};

class PeerConnection : public QObject, public sip::MediaSession {
    Q_OBJECT
public:
    explicit PeerConnection(SessionConfig config, QObject* parent = nullptr);
    ~PeerConnection() override;

    void createOffer(sip::MediaDirection direction, SdpCallback done) override;
    // New ICE credentials and DTLS on a new pipeline: the far end sees moved media.
    void createRestartOffer(sip::MediaDirection direction, SdpCallback done) override;
    void createAnswer(const QString& remoteOffer, sip::MediaDirection direction, SdpCallback done) override;
    void setRemoteAnswer(const QString& remoteAnswer, DoneCallback done) override;
    void cancelOffer() override;
    void close() override;

    // Mute keeps RTP flowing, with silence.
    void setMuted(bool muted) override;
    bool isMuted() const { return muted_; }
    // Queues RFC 4733 events for 0-9, *, #, A-D (other characters are skipped), each `toneMs`
    // long with `gapMs` between. False when no telephone-event format was negotiated.
    bool sendDtmf(const QString& tones, int toneMs = 100, int gapMs = 70) override;
    void getStats(std::function<void(const StatsReports& reports, const QString& error)> done);

    ConnectionState connectionState() const { return state_; }
    sip::MediaDirection direction() const { return negotiated_; } // as seen from this side
    std::optional<sdp::Codec> codec() const;
    bool isClosed() const { return closed_; }
    QStringList missingDevices() const { return missing_; }

    // Device ids as listed by AudioDevices; "default" for the system default.
    QString inputDevice() const;
    QString outputDevice() const;
    void setInputDevice(const QString& id);
    void setOutputDevice(const QString& id);

Q_SIGNALS:
    void connectionStateChanged(kivo::media::ConnectionState state);
    // The media broke after it was set up (ICE or DTLS failed, a pipeline error); the user
    // agent decides whether to end the call.
    void failed(const QString& error);
    void dtmfReceived(const QString& digit);
    // Audio level of the microphone (outgoing) or of what is heard, every level interval;
    // atNs is when it was measured, on the monotonic clock (gst_util_get_timestamp).
    void levelMeasured(bool outgoing, double rmsDb, qint64 atNs);
    // No microphone ("audioinput") or no speaker ("audiooutput") for this call: it goes on
    // with silence in that device's place. Once per kind; missingDevices() keeps the list.
    void deviceMissing(const QString& kind);

private:
    using Op = std::function<void()>;
    void enqueue(Op op);
    void next();
    void buildPipeline();
    // A new pipeline to negotiate on while the running one waits on stand-by; settled by keeping
    // the new one, or by going back to the old one as if nothing happened.
    void standBy();
    void settleStandby(bool keepNew);
    void offer(sip::MediaDirection direction, SdpCallback done, bool restart);
    void makeOffer(sip::MediaDirection direction, SdpCallback done, bool restart);
    void afterLocalDescription(const QString& munged, sip::MediaDirection direction, bool answering, SdpCallback done);
    // Times the steps of a new description; the first one of a session counts from its start.
    void beginSteps();
    void step(const QString& what);
    void finishSoon();
    void finishLocal(const QString& munged, sip::MediaDirection direction, SdpCallback done);
    void applyNegotiated(const sdp::Codec& codec, sip::MediaDirection negotiated);
    void applyAnswer(const QString& answer, DoneCallback done);
    void playNextTone();
    void fail(const QString& error);
    void onRecorded(const QByteArray& pcm);

    SessionConfig config_;
    std::shared_ptr<CallPipeline> pipeline_;
    std::shared_ptr<PeerConnection*> self_;
    std::unique_ptr<WavWriter> recorder_;
    QQueue<Op> ops_;
    bool busy_ = false;
    bool closed_ = false;
    bool offerPending_ = false;
    bool muted_ = false;
    bool failedReported_ = false;
    ConnectionState state_ = ConnectionState::New;
    struct Standby {
        std::shared_ptr<CallPipeline> pipeline;
        QStringList candidates;
        ConnectionState state;
        quint64 gen;
    };
    std::optional<Standby> standby_;
    quint64 pipelineGen_ = 0;
    quint64 currentGen_ = 0;
    sip::MediaDirection requested_ = sip::MediaDirection::SendRecv;
    sip::MediaDirection agreedRequest_ = sip::MediaDirection::SendRecv; // before our open offer
    sip::MediaDirection negotiated_ = sip::MediaDirection::Inactive;
    quint64 sessionId_ = 0;
    quint64 sdpVersion_ = 1;
    QString remoteTransport_;
    QString lastRemoteAnswer_;
    QString agreedRemote_; // the far end's side of the last agreement, as an answer to us
    QString preferences_;  // codecs by the payload types agreed for this call; empty: ours
    QStringList candidates_;
    QStringList missing_;
    std::function<void()> gatherWaiter_;
    QTimer gatherCap_;
    QTimer serverGrace_;
    bool graceOver_ = false;
    QElapsedTimer stepClock_; // since the work on the description in hand began
    QStringList steps_;
    bool firstSteps_ = true;
    void checkInput();
    QTimer inputWatch_;
    qint64 lastInputLevel_ = 0; // ms since epoch of the last outgoing level measurement
    int inputRestarts_ = 0;
    QQueue<int> tones_;
    QTimer toneTimer_;
    bool toneOn_ = false;
    bool tonesEnding_ = false;
    int toneMs_ = 100;
    int gapMs_ = 70;
};

} // namespace kivo::media
