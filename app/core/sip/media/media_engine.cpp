/*
 * Hands out one connection per call, set up from the engine's options and the devices chosen at
 * that moment, and keeps weak pointers to them so that later device changes reach running calls. A
 * test WAV is read once and shared by the calls. Choosing or losing a device changes the stored
 * id, which calls to come start with, and then the live connections. Callers own the connections;
 * the engine closes those still open when it is destroyed.
 */
#include "media_engine.h"

#include "gst_runtime.h"
#include "media_log.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>

namespace kivo::media {

MediaEngine::MediaEngine(EngineOptions options, QObject* parent) : QObject(parent), m_options(std::move(options))
{
    if (m_options.input == InputMode::WavFile) {
        auto audio = std::make_shared<PcmAudio>(readWav(m_options.inputWav));
        if (!audio->error.isEmpty())
            qCWarning(mediaLog, "Media test input %s: %s", qPrintable(m_options.inputWav), qPrintable(audio->error));
        m_wav = std::move(audio);
    }
    gst::warmUp();
    connect(&m_devices, &AudioDevices::changed, this, &MediaEngine::devicesChanged);
    connect(&m_devices, &AudioDevices::removed, this, &MediaEngine::onDeviceRemoved);
    // A test input that also records touches no real device, so the monitor stays off until
    // listDevices asks for it.
    if (m_options.input == InputMode::Device || m_options.recordPath.isEmpty())
        m_devices.start();
}

MediaEngine::~MediaEngine()
{
    // Pipelines were given a pointer to m_devices, which is destroyed after this body, so open
    // calls are closed first.
    for (PeerConnection* pc : liveConnections())
        pc->close();
}

std::unique_ptr<sip::MediaSession> MediaEngine::createSession(const sip::MediaOptions& options)
{
    return createConnection(options);
}

std::unique_ptr<PeerConnection> MediaEngine::createConnection(const sip::MediaOptions& options)
{
    ++m_sessions;
    SessionConfig config;
    config.options = options;
    config.gatherCapMs = m_options.gatherCapMs;
    PipelineConfig& pc = config.pipeline;
    pc.input = m_options.input;
    pc.toneHz = m_options.toneHz;
    pc.toneVolume = m_options.toneVolume;
    pc.wav = m_wav;
    pc.inputDevice = m_input;
    pc.outputDevice = m_output;
    pc.devices = &m_devices;
    pc.loopbackIce = m_options.loopbackIce;
    pc.jitterMs = m_options.jitterMs;
    pc.levelIntervalMs = m_options.levelIntervalMs;
    if (!m_options.recordPath.isEmpty()) {
        config.recordPath = m_options.recordPath;
        if (m_sessions > 1) {
            const QFileInfo fi(m_options.recordPath);
            // completeBaseName keeps inner dots: for "a.b.wav" the second call writes "a.b-2.wav",
            // in the same directory.
            config.recordPath = fi.dir().filePath(QStringLiteral("%1-%2.%3").arg(fi.completeBaseName()).arg(m_sessions).arg(fi.suffix()));
        }
    }
    auto connection = std::make_unique<PeerConnection>(std::move(config));
    m_live.removeIf([](const QPointer<PeerConnection>& p) { return p.isNull(); }); // one per call otherwise
    m_live.append(QPointer<PeerConnection>(connection.get()));
    return connection;
}

QList<PeerConnection*> MediaEngine::liveConnections()
{
    QList<PeerConnection*> out;
    // A closed connection may live on with its owner; it is forgotten here, so device changes pass
    // it by.
    m_live.removeIf([](const QPointer<PeerConnection>& p) { return p.isNull() || p->isClosed(); });
    for (const auto& p : m_live)
        out.append(p.data());
    return out;
}

void MediaEngine::listDevices(std::function<void(const QList<AudioDevice>&, const QString&)> done)
{
    if (m_devices.isReady()) {
        // The list is read when the queued call runs, so it holds changes that came in between.
        QMetaObject::invokeMethod(this, [this, done] { done(m_devices.list(), {}); }, Qt::QueuedConnection);
        return;
    }
    m_devices.start();
    // One answer: the list when the monitor is ready, or an error after 10 s.
    auto answered = std::make_shared<bool>(false);
    // Context of both connections below: deleting it ends whichever has not fired, and as a child
    // of the engine it goes with the engine too.
    auto* guard = new QObject(this);
    connect(&m_devices, &AudioDevices::ready, guard, [this, done, answered, guard] {
        // deleteLater acts only back in the event loop; the flag covers the other one firing
        // before that.
        if (std::exchange(*answered, true))
            return;
        guard->deleteLater();
        done(m_devices.list(), {});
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
    else if (id != kDefaultDevice && !m_devices.contains(kind, id))
        error = QStringLiteral("no such device: %1").arg(id);
    // An unknown kind or id changes neither the stored choice nor a live call.
    if (error.isEmpty()) {
        (kind == kAudioInput ? m_input : m_output) = id;
        for (PeerConnection* pc : liveConnections())
            kind == kAudioInput ? pc->setInputDevice(id) : pc->setOutputDevice(id);
    }
    QMetaObject::invokeMethod(this, [done, error] { done(error); }, Qt::QueuedConnection);
}

QString MediaEngine::selectedDevice(const QString& kind) const
{
    return kind == kAudioInput ? m_input : m_output;
}

void MediaEngine::onDeviceRemoved(const QString& kind, const QString& id)
{
    // A headset unplugged mid-call: carry on with the system default, never with silence.
    QString& selected = kind == kAudioInput ? m_input : m_output;
    if (selected == id)
        selected = kDefaultDevice;
    // Each call is compared by its own device, so one running on another device is not
    // interrupted.
    for (PeerConnection* pc : liveConnections()) {
        if (kind == kAudioInput && pc->inputDevice() == id)
            pc->setInputDevice(kDefaultDevice);
        if (kind == kAudioOutput && pc->outputDevice() == id)
            pc->setOutputDevice(kDefaultDevice);
    }
}

} // namespace kivo::media
