#pragma once
// The media engine: makes one PeerConnection per call (it is the MediaFactory the user agent
// takes) and owns the audio devices: listing, the choice for new calls, switching live calls,
// and falling back to the system default when a chosen device disappears.
#include "audio_devices.h"
#include "peer_connection.h"
#include "core/sip/ua/media_session.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace kivo::media {

struct EngineOptions {
    // Test mode: the microphone is a tone or a WAV file, and what is heard goes to recordPath
    // (call n > 1 of the engine writes "<name>-<n>.wav") instead of an output device.
    InputMode input = InputMode::Device;
    double toneHz = 440.0;
    double toneVolume = 0.5;
    QString inputWav;
    QString recordPath;
    // Adds 127.0.0.1 to the ICE agent (libnice skips loopback): tests and loopback benchmarks.
    bool loopbackIce = false;
    int jitterMs = 40;          // jitter buffer; GStreamer's 200 ms alone breaks a conversation
    int gatherCapMs = 3000;     // non-trickle: the longest wait for candidates
    int levelIntervalMs = 100;  // audio level measurements
};

class MediaEngine : public QObject, public sip::MediaFactory {
    Q_OBJECT
public:
    explicit MediaEngine(EngineOptions options = {}, QObject* parent = nullptr);
    ~MediaEngine() override;

    std::unique_ptr<sip::MediaSession> createSession(const sip::MediaOptions& options) override;
    // The same, typed, for callers that want the engine's own API.
    std::unique_ptr<PeerConnection> createConnection(const sip::MediaOptions& options);

    // The devices, each kind headed by "default" when it has any. Answers on the event loop.
    void listDevices(std::function<void(const QList<AudioDevice>& devices, const QString& error)> done);
    // Uses the device for new calls and switches the live ones. kind is "audioinput" or
    // "audiooutput"; id "default" is the system default. Answers on the event loop.
    void selectDevice(const QString& kind, const QString& id, std::function<void(const QString& error)> done);
    QString selectedDevice(const QString& kind) const;
    AudioDevices& devices() { return m_devices; }
    const EngineOptions& options() const { return m_options; }

Q_SIGNALS:
    void devicesChanged();

private:
    void onDeviceRemoved(const QString& kind, const QString& id);
    QList<PeerConnection*> liveConnections();

    EngineOptions m_options;
    AudioDevices m_devices;
    std::shared_ptr<const PcmAudio> m_wav;
    QString m_input = kDefaultDevice;
    QString m_output = kDefaultDevice;
    int m_sessions = 0;
    QList<QPointer<PeerConnection>> m_live;
};

} // namespace kivo::media
