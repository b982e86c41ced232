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
    bool isMuted() const { return m_muted; }
    // Queues RFC 4733 events for 0-9, *, #, A-D (other characters are skipped), each `toneMs`
    // long with `gapMs` between. False when no telephone-event format was negotiated.
    bool sendDtmf(const QString& tones, int toneMs = 100, int gapMs = 70) override;
    void getStats(std::function<void(const StatsReports& reports, const QString& error)> done);

    ConnectionState connectionState() const { return m_state; }
    sip::MediaDirection direction() const { return m_negotiated; } // as seen from this side
    std::optional<sdp::Codec> codec() const;
    bool isClosed() const { return m_closed; }
    QStringList missingDevices() const { return m_missing; }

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

    SessionConfig m_config;
    std::shared_ptr<CallPipeline> m_pipeline;
    std::shared_ptr<PeerConnection*> m_self;
    std::unique_ptr<WavWriter> m_recorder;
    QQueue<Op> m_ops;
    bool m_busy = false;
    bool m_closed = false;
    bool m_offerPending = false;
    bool m_muted = false;
    bool m_failedReported = false;
    ConnectionState m_state = ConnectionState::New;
    struct Standby {
        std::shared_ptr<CallPipeline> pipeline;
        QStringList candidates;
        ConnectionState state;
        quint64 gen;
    };
    std::optional<Standby> m_standby;
    quint64 m_pipelineGen = 0;
    quint64 m_currentGen = 0;
    sip::MediaDirection m_requested = sip::MediaDirection::SendRecv;
    sip::MediaDirection m_agreedRequest = sip::MediaDirection::SendRecv; // before our open offer
    sip::MediaDirection m_negotiated = sip::MediaDirection::Inactive;
    quint64 m_sessionId = 0;
    quint64 m_sdpVersion = 1;
    QString m_remoteTransport;
    QString m_lastRemoteAnswer;
    QString m_agreedRemote; // the far end's side of the last agreement, as an answer to us
    QString m_preferences;  // codecs by the payload types agreed for this call; empty: ours
    QStringList m_candidates;
    QStringList m_missing;
    StreamTotals m_totals; // across every sending chain and pipeline of the call
    std::function<void()> m_gatherWaiter;
    QTimer m_gatherCap;
    QTimer m_serverGrace;
    bool m_graceOver = false;
    QElapsedTimer m_stepClock; // since the work on the description in hand began
    QStringList m_steps;
    bool m_firstSteps = true;
    void checkInput();
    void watchInputAfresh();
    QTimer m_inputWatch;
    qint64 m_lastInputLevel = 0; // ms since epoch of the last outgoing level measurement
    bool m_inputHeard = false;   // the input in use has delivered since it was opened
    int m_inputRestarts = 0;
    QQueue<int> m_tones;
    QTimer m_toneTimer;
    bool m_toneOn = false;
    bool m_tonesEnding = false;
    int m_toneMs = 100;
    int m_gapMs = 70;
};

} // namespace kivo::media
