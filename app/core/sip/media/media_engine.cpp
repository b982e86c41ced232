#include "media_engine.h"

#include "gst_runtime.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>

namespace kivo::media {

MediaEngine::MediaEngine(EngineOptions options, QObject* parent) : QObject(parent), options_(std::move(options))
{
    if (options_.input == InputMode::WavFile) {
        auto audio = std::make_shared<PcmAudio>(readWav(options_.inputWav));
        if (!audio->error.isEmpty())
            qWarning("Media test input %s: %s", qPrintable(options_.inputWav), qPrintable(audio->error));
        wav_ = std::move(audio);
    }
    gst::warmUp();
    connect(&devices_, &AudioDevices::changed, this, &MediaEngine::devicesChanged);
    connect(&devices_, &AudioDevices::removed, this, &MediaEngine::onDeviceRemoved);
    if (options_.input == InputMode::Device || options_.recordPath.isEmpty())
        devices_.start();
}

MediaEngine::~MediaEngine()
{
    for (PeerConnection* pc : liveConnections())
        pc->close();
}

std::unique_ptr<sip::MediaSession> MediaEngine::createSession(const sip::MediaOptions& options)
{
    return createConnection(options);
}

std::unique_ptr<PeerConnection> MediaEngine::createConnection(const sip::MediaOptions& options)
{
    ++sessions_;
    SessionConfig config;
    config.options = options;
    config.gatherCapMs = options_.gatherCapMs;
    PipelineConfig& pc = config.pipeline;
    pc.input = options_.input;
    pc.toneHz = options_.toneHz;
    pc.toneVolume = options_.toneVolume;
    pc.wav = wav_;
    pc.inputDevice = input_;
    pc.outputDevice = output_;
    pc.devices = &devices_;
    pc.loopbackIce = options_.loopbackIce;
    pc.jitterMs = options_.jitterMs;
    pc.levelIntervalMs = options_.levelIntervalMs;
    if (!options_.recordPath.isEmpty()) {
        config.recordPath = options_.recordPath;
        if (sessions_ > 1) {
            const QFileInfo fi(options_.recordPath);
            config.recordPath = fi.dir().filePath(QStringLiteral("%1-%2.%3").arg(fi.completeBaseName()).arg(sessions_).arg(fi.suffix()));
        }
    }
    auto connection = std::make_unique<PeerConnection>(std::move(config));
    live_.removeIf([](const QPointer<PeerConnection>& p) { return p.isNull(); }); // one per call otherwise
    live_.append(QPointer<PeerConnection>(connection.get()));
    return connection;
}

QList<PeerConnection*> MediaEngine::liveConnections()
{
    QList<PeerConnection*> out;
    live_.removeIf([](const QPointer<PeerConnection>& p) { return p.isNull() || p->isClosed(); });
    for (const auto& p : live_)
        out.append(p.data());
    return out;
}

void MediaEngine::listDevices(std::function<void(const QList<AudioDevice>&, const QString&)> done)
{
    if (devices_.isReady()) {
        QMetaObject::invokeMethod(this, [this, done] { done(devices_.list(), {}); }, Qt::QueuedConnection);
        return;
    }
    devices_.start();
    // One answer: the list when the monitor is ready, or an error after 10 s.
    auto answered = std::make_shared<bool>(false);
    auto* guard = new QObject(this);
    connect(&devices_, &AudioDevices::ready, guard, [this, done, answered, guard] {
        if (std::exchange(*answered, true))
            return;
        guard->deleteLater();
        done(devices_.list(), {});
    });
    QTimer::singleShot(10000, guard, [done, answered, guard] {
        if (std::exchange(*answered, true))
            return;
        guard->deleteLater();
        done({}, QStringLiteral("the device monitor did not answer"));
    });
}

void MediaEngine::selectDevice(const QString& kind, const QString& id, std::function<void(const QString&)> done)
{
    QString error;
    if (kind != kAudioInput && kind != kAudioOutput)
        error = QStringLiteral("unknown device kind %1").arg(kind);
    else if (id != kDefaultDevice && !devices_.contains(kind, id))
        error = QStringLiteral("no such device: %1").arg(id);
    if (error.isEmpty()) {
        (kind == kAudioInput ? input_ : output_) = id;
        for (PeerConnection* pc : liveConnections())
            kind == kAudioInput ? pc->setInputDevice(id) : pc->setOutputDevice(id);
    }
    QMetaObject::invokeMethod(this, [done, error] { done(error); }, Qt::QueuedConnection);
}

QString MediaEngine::selectedDevice(const QString& kind) const
{
    return kind == kAudioInput ? input_ : output_;
}

void MediaEngine::onDeviceRemoved(const QString& kind, const QString& id)
{
    // A headset unplugged mid-call: carry on with the system default, never with silence.
    QString& selected = kind == kAudioInput ? input_ : output_;
    if (selected == id)
        selected = kDefaultDevice;
    for (PeerConnection* pc : liveConnections()) {
        if (kind == kAudioInput && pc->inputDevice() == id)
            pc->setInputDevice(kDefaultDevice);
        if (kind == kAudioOutput && pc->outputDevice() == id)
            pc->setOutputDevice(kDefaultDevice);
    }
}

} // namespace kivo::media
