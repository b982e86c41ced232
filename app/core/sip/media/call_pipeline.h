#pragma once
// One call's GStreamer pipeline around a webrtcbin: the capture (microphone, pacing, level,
// mute) from the start, the sending chain for the agreed codec (hold valve, encoder, payloader,
// DTMF mux), the receiving chains built as the far end's streams appear, and webrtcbin's
// promises. Lives on the Qt event loop; every GStreamer callback is
// posted there and reaches this object only while it is alive (weak reference).
#include "ice_config.h"
#include "sdp_munging.h"
#include "stats_report.h"
#include "wav_file.h"

#include <gst/gst.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace kivo::media {

class AudioDevices;

enum class ConnectionState { New, Connecting, Connected, Disconnected, Failed, Closed };

enum class InputMode { Device, Tone, WavFile };

// What every input is captured as, whatever the codec: the codec may not be agreed yet when the
// input opens.
inline constexpr int kCaptureRate = 48000;

struct PipelineConfig {
    InputMode input = InputMode::Device;
    double toneHz = 440.0;
    double toneVolume = 0.5;
    std::shared_ptr<const PcmAudio> wav;
    QString inputDevice = QStringLiteral("default");
    QString outputDevice = QStringLiteral("default");
    const AudioDevices* devices = nullptr; // may be null: system defaults only
    // When set, received audio (16-bit mono at 48 kHz) goes here instead of an output device.
    std::function<void(const QByteArray&)> record;
    bool loopbackIce = false;
    int jitterMs = 40;
    int levelIntervalMs = 100;
    IceUris ice;
    bool relayOnly = false;
    // The codecs with the payload types webrtcbin offers and answers with (caps, ";" between);
    // empty for ours.
    QString codecPreferences;
};

struct PipelineHooks {
    std::function<void(const QString& candidate)> candidate;
    std::function<void()> gatheringComplete;
    std::function<void(ConnectionState)> connectionState;
    std::function<void(const QString& error)> error;
    std::function<void(int event)> dtmf;
    // rms in dB of one level window; atNs: when it was measured (monotonic, gst_util_get_timestamp)
    std::function<void(bool outgoing, double rmsDb, qint64 atNs)> level;
    // The system has no microphone ("audioinput") or no speaker ("audiooutput"), or the one in
    // use failed: the call goes on with silence in its place. Once per kind.
    std::function<void(const QString& kind)> deviceMissing;
};

class CallPipeline : public std::enable_shared_from_this<CallPipeline> {
public:
    using ReplyFn = std::function<void(const GstStructure* reply)>;
    using DoneFn = std::function<void(const QString& error)>;

    static std::shared_ptr<CallPipeline> create(PipelineConfig config, PipelineHooks hooks);
    ~CallPipeline();

    QString start(); // empty on success
    void shutdown(); // stops off the event loop; no hook runs afterwards

    void createOffer(std::function<void(const QString& sdp, const QString& error)> done);
    void createAnswer(std::function<void(const QString& sdp, const QString& error)> done);
    void setLocalDescription(bool offer, const QString& sdp, DoneFn done);
    void setRemoteDescription(bool offer, const QString& sdp, DoneFn done);
    QString localDescription() const;
    bool gatheringDone() const;
    // Takes effect at the next offer or answer.
    void setCodecPreferences(const QString& caps);

    // Builds the sending chain for the codec (again, when the codec changed); the capture feeds it.
    void attachSender(const sdp::Codec& codec);
    const std::optional<sdp::Codec>& senderCodec() const { return m_codec; }
    // Opens the input anew (another device, or the same one after it stopped).
    void setInput(InputMode mode, const QString& device);
    void setOutputDevice(const QString& device);
    QString inputDevice() const { return m_config.inputDevice; }
    QString outputDevice() const { return m_config.outputDevice; }

    void setMuted(bool muted);
    void setSending(bool on);
    // The connection is up: what is captured from now on goes out. Before, it is dropped: the
    // microphone opens with the session, and what it said while the call was still being set
    // up is not for the far end, nor is it to wait in front of webrtcbin and go out late.
    void setTransportUp();
    void setReceiving(bool on);
    bool startEvent(int event); // RFC 4733 tone start; false without a negotiated event type
    void stopEvent();

    void getStats(std::function<void(StatsReports reports, const QString& error)> done);
    std::optional<double> lastLevel(bool outgoing) const { return outgoing ? m_sendLevel : m_recvLevel; }

private:
    CallPipeline(PipelineConfig config, PipelineHooks hooks);
    void connectSignal(GstElement* e, const char* signal, GCallback cb);
    void emitPromise(const char* signal, gpointer arg, ReplyFn done);
    void onPadAdded(GstPad* pad);
    void onBusMessage(GstMessage* msg, qint64 postedNs);
    void onStatsReply(const GstStructure* reply, std::function<void(StatsReports, const QString&)> done);
    GstStructure* sessionStats() const; // the RTP session's, with its sources; null without one
    GstElement* makeInput();
    void startCapture();
    // Takes the current sender out: at once from webrtcbin, from the tee once it is idle.
    void detachSender();
    bool sendsNow() const { return m_sending && m_transportUp; }
    GstElement* makeOutput();
    void reportMissing(const QString& kind);
    // Where a bus message comes from: the microphone, a speaker, a sending chain already
    // replaced, or anything else.
    enum class Origin { Input, Output, Retired, Other };
    Origin originOf(GstObject* source) const;
    void swapOutput(GstPad* levelSrc);
    void retire(GstElement* element, GstPad* upstreamSrc);

    PipelineConfig m_config;
    PipelineHooks m_hooks;
    GstElement* m_pipeline = nullptr;
    GstElement* m_webrtc = nullptr;
    GstPad* m_webrtcSink = nullptr;
    GstElement* m_tee = nullptr;     // hands the captured audio to the sender, drops it without one
    GstElement* m_capture = nullptr; // the current capture bin
    GstPad* m_feed = nullptr;        // the tee's pad that feeds the current sender
    GstElement* m_sender = nullptr;
    GstElement* m_input = nullptr; // the microphone's element in the current capture
    GstElement* m_volume = nullptr;
    GstElement* m_sendValve = nullptr;
    GstElement* m_dtmfSrc = nullptr;
    QList<GstElement*> m_recvValves;
    QList<std::pair<GstPad*, GstElement*>> m_outputs; // level src pad, output element
    QHash<GstPad*, gulong> m_swapProbes;
    std::optional<sdp::Codec> m_codec;
    bool m_muted = false;
    bool m_sending = true;
    bool m_receiving = true;
    bool m_toneOn = false;
    bool m_closed = false;
    bool m_inputMissing = false;
    bool m_outputMissing = false;
    bool m_transportUp = false;
    QStringList m_reportedMissing;
    std::optional<double> m_sendLevel;
    std::optional<double> m_recvLevel;
    int m_senders = 0;
    int m_captures = 0;
    int m_branches = 0;
    QHash<quint64, ReplyFn> m_pending;
    quint64 m_nextRequest = 1;
    QList<gulong> m_handlers;
};

} // namespace kivo::media
