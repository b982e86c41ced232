/*
 * Mixes short interface sounds into one output stream, so that several can overlap. A CuePlayer
 * has no output of its own: it writes its wishes into a Voice it shares with the CueMixer, which
 * lists started voices in m_active. On each timer tick feed() adds their samples together and
 * fills the free space of the sink. A voice that runs out leaves the list, and its ended callback
 * makes the player emit completed().
 */
#include "cue_mixer.h"

#include "core/sip/media/wav_file.h"

#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <algorithm>

namespace kivo::audio {
namespace {

// Turns "qrc:/sounds/a.wav" into ":/sounds/a.wav", the form in which Qt opens resources as files.
// Any other address that is not a local file gives an empty path, which load() reports as an
// error.
QString localPath(const QUrl& url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// Mono at the mixer's rate. Our own assets already are; anything else is folded to mono and
// resampled linearly, which is good enough for clicks and chimes.
QVector<qint16> toMixerFormat(const media::PcmAudio& in)
{
    const int ch = in.channels;
    const qsizetype frames = in.samples.size() / ch;
    QVector<qint16> mono(frames);
    for (qsizetype i = 0; i < frames; ++i) {
        // Summed in an int because two loud channels exceed 16 bits: 30000 and 30000 make 60000,
        // whose half fits again.
        int sum = 0;
        for (int c = 0; c < ch; ++c)
            sum += in.samples[i * ch + c];
        mono[i] = qint16(sum / ch);
    }
    if (in.rate == CueMixer::rate || frames == 0)
        return mono;
    // The distance in source frames between two output frames. At half the mixer's rate it is 0.5,
    // so 100 frames become 200, and output frame 3 lies at 1.5, midway between source frames 1 and
    // 2.
    const double step = double(in.rate) / CueMixer::rate;
    QVector<qint16> out(qsizetype(frames / step));
    for (qsizetype i = 0; i < out.size(); ++i) {
        const double at = i * step;
        const qsizetype a = std::min<qsizetype>(qsizetype(at), frames - 1);
        // Held at the last frame, as the final output frames can lie beyond it: position 99.5 of
        // 100 frames blends frame 99 with itself.
        const qsizetype b = std::min<qsizetype>(a + 1, frames - 1);
        const double t = at - double(a);
        out[i] = qint16(mono[a] * (1 - t) + mono[b] * t);
    }
    return out;
}

} // namespace

// ------------------------------------------------------------------ CuePlayer

CuePlayer::CuePlayer(CueMixer& mixer)
    : m_mixer(&mixer)
{
    // Called from within the mixer's start() or feed(). In release mode the samples go before
    // completed() is emitted, and play() then does nothing until a new source is set.
    m_voice->ended = [this] {
        if (m_mode == ReleaseMode::release)
            m_voice->pcm.reset();
        Q_EMIT completed();
    };
}

CuePlayer::~CuePlayer()
{
    // Cleared first, because feed() may still hold this voice in its list of ended ones when a
    // completed() handler deletes the player; the callback would then reach a dead object.
    m_voice->ended = nullptr;
    if (m_mixer)
        m_mixer->remove(m_voice);
}

void CuePlayer::setSource(const QUrl& source)
{
    // Rewinds too, so the new sound doesn't begin at the position of the old one.
    stop();
    QString error;
    m_voice->pcm = m_mixer ? m_mixer->load(source, &error) : nullptr;
    if (!m_voice->pcm) {
        Q_EMIT failed(error);
        return;
    }
    Q_EMIT durationChanged(duration());
}

void CuePlayer::setReleaseMode(ReleaseMode mode)
{
    m_mode = mode;
    m_voice->loop = mode == ReleaseMode::loop;
}

void CuePlayer::play()
{
    if (!m_voice->pcm || !m_mixer)
        return;
    // A sound that has run out starts over, while a paused one goes on from where it stood.
    if (m_voice->position >= m_voice->pcm->size())
        m_voice->position = 0;
    m_voice->playing = true;
    m_mixer->start(m_voice);
}

void CuePlayer::pause()
{
    // Only the flag changes here; the voice stays in the mixer's list until the next feed() drops
    // it.
    m_voice->playing = false;
}

void CuePlayer::stop()
{
    m_voice->playing = false;
    m_voice->position = 0;
}

void CuePlayer::seek(milliseconds position)
{
    m_voice->position = qsizetype(position.count()) * CueMixer::rate / 1000;
}

void CuePlayer::setVolume(double volume)
{
    m_voice->gain = std::clamp(volume, 0.0, 1.0);
}

milliseconds CuePlayer::duration() const
{
    // Multiplied before dividing, as the other order would round down to whole seconds.
    return milliseconds(m_voice->pcm ? m_voice->pcm->size() * 1000 / CueMixer::rate : 0);
}

milliseconds CuePlayer::position() const
{
    return milliseconds(m_voice->position * 1000 / CueMixer::rate);
}

// ------------------------------------------------------------------ CueMixer

CueMixer::CueMixer(QObject* parent)
    : QObject(parent)
{
    m_format.setSampleRate(rate);
    m_format.setChannelCount(1);
    m_format.setSampleFormat(QAudioFormat::Int16);
    m_feed.setTimerType(Qt::PreciseTimer);
    m_feed.setInterval(4);
    connect(&m_feed, &QTimer::timeout, this, &CueMixer::feed);
    // A new default speaker (headphones plugged in) is used from the next sound on.
    auto* devices = new QMediaDevices(this);
    connect(devices, &QMediaDevices::audioOutputsChanged, this, [this] {
        if (m_active.isEmpty())
            dropOutput();
    });
    // The mixer outlives the event loop (the app's state is never torn down), and Qt's sound
    // server connection ends with the process: a stream still open then makes the exit crash
    // now and again. It closes while the app quits, and stays closed.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            m_closed = true;
            dropOutput();
        });
}

CueMixer::~CueMixer()
{
    dropOutput();
}

Pcm CueMixer::load(const QUrl& source, QString* error)
{
    // Sounds are kept by address and shared read-only between voices, so a file that changes on
    // disk is not read again. A failed load is not kept and is tried anew next time.
    if (auto it = m_cache.constFind(source); it != m_cache.constEnd())
        return *it;
    const QString path = localPath(source);
    if (path.isEmpty()) {
        *error = QStringLiteral("not a local sound: %1").arg(source.toString());
        return nullptr;
    }
    const media::PcmAudio wav = media::readWav(path);
    if (!wav.error.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(path, wav.error);
        return nullptr;
    }
    Pcm pcm = std::make_shared<const QVector<qint16>>(toMixerFormat(wav));
    m_cache.insert(source, pcm);
    return pcm;
}

bool CueMixer::ensureOutput()
{
    if (m_closed)
        return false;
    // A sink that reports an error is replaced by a fresh one on the current default device.
    if (m_sink && m_sink->error() != QAudio::NoError)
        dropOutput();
    if (m_sink)
        return true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    m_sink = new QAudioSink(device, m_format, this);
    // Two bytes for each mono frame over bufferMs. The buffer limits how far ahead feed() can
    // write, so it has to outlast the gap between two ticks, yet a longer one delays new sounds.
    m_sink->setBufferSize(rate * 2 * bufferMs / 1000);
    m_io = m_sink->start();
    if (!m_io) {
        dropOutput();
        return false;
    }
    return true;
}

void CueMixer::dropOutput()
{
    m_feed.stop();
    // Deleted now, not later: an output stream still open when the process ends trips the
    // sound library's own checks at exit.
    if (m_sink)
        m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
    m_io = nullptr;
}

void CueMixer::start(const std::shared_ptr<Voice>& voice)
{
    // Playing a voice again while it runs must not list it twice, or it would be mixed double and
    // advance at twice the speed.
    if (!m_active.contains(voice))
        m_active.append(voice);
    if (!ensureOutput()) {
        // No speaker: the sound is over at once, so nobody waits for it.
        m_active.removeAll(voice);
        voice->playing = false;
        // Left at the end, as after a normal finish, so the next play() starts from the beginning.
        voice->position = voice->pcm ? voice->pcm->size() : 0;
        if (voice->ended)
            voice->ended();
        return;
    }
    feed(); // the press is heard now, not at the next tick
    // The first feed() may already have taken in a whole short sound, and then there is nothing
    // left to time.
    if (!m_active.isEmpty())
        m_feed.start();
}

void CueMixer::remove(const std::shared_ptr<Voice>& voice)
{
    m_active.removeAll(voice);
}

// Drops idle voices, mixes as much as the sink has room for, writes it and only then moves the
// voices on.
void CueMixer::feed()
{
    m_active.removeIf([](const std::shared_ptr<Voice>& v) { return !v->playing || !v->pcm; });
    if (m_active.isEmpty() || !m_io) {
        m_feed.stop();
        return;
    }
    const qsizetype frames = m_sink->bytesFree() / 2;
    if (frames <= 0)
        return;
    m_mix.fill(0, frames);
    for (const auto& v : std::as_const(m_active)) {
        const QVector<qint16>& s = *v->pcm;
        // A local copy, because the sink may take less than it is offered; the real position moves
        // below by what was written.
        qsizetype at = v->position;
        for (qsizetype i = 0; i < frames; ++i) {
            if (at >= s.size()) {
                if (!v->loop)
                    break;
                at = 0;
            }
            m_mix[i] += qint32(s[at++] * v->gain);
        }
    }
    m_out.resize(frames * 2);
    auto* out = reinterpret_cast<qint16*>(m_out.data());
    // The sum is kept in 32 bits and limited only here: two samples of 30000 give 32767 instead of
    // wrapping round to a negative value.
    for (qsizetype i = 0; i < frames; ++i)
        out[i] = qint16(std::clamp<qint32>(m_mix[i], -32768, 32767));
    const qint64 written = m_io->write(m_out);
    const qsizetype advanced = written > 0 ? qsizetype(written / 2) : 0;

    // A voice ends when its last sample is handed to the sink, slightly before it is heard. For a
    // short sound that can happen inside play() itself.
    QList<std::shared_ptr<Voice>> ended;
    for (const auto& v : std::as_const(m_active)) {
        const qsizetype size = v->pcm->size();
        v->position += advanced;
        if (v->position >= size) {
            if (v->loop && size > 0) {
                // Keeps the overshoot, in line with the wrap in the mix: in a loop of 1000 frames,
                // 950 plus 120 goes on at 70.
                v->position %= size;
            } else {
                v->position = size;
                v->playing = false;
                ended.append(v);
            }
        }
    }
    // The callbacks wait until the loop over m_active is done, since a completed() handler may
    // start or remove voices. Each voice is taken out first, so that a restart from its own
    // callback stays in the list.
    for (const auto& v : ended) {
        m_active.removeAll(v);
        if (v->ended)
            v->ended();
    }
    if (m_active.isEmpty())
        m_feed.stop();
}

} // namespace kivo::audio
