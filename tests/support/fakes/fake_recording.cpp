/*
 * Sets up recording playback on silent players that write what they are asked into a log.
 * useFakeRecording installs the player factory, cache folder and session first, then writes
 * generated WAV files where the media cache looks for them, and last drives the real playback
 * engine to the requested state. The log lives in a provider of the container, so the players and
 * fakeRecordingLog share one list per container and separate containers do not mix.
 */
#include "fake_recording.h"

#include "core/api/kivo_api.h"
#include "core/audio/media_cache.h"
#include "core/audio/player_factory.h"
#include "core/session/session_providers.h"
#include "core/recording/recording_call.h"
#include "core/recording/recording_playback.h"
#include "features/history/call_facts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>

namespace kivo::fakes {

using std::chrono::milliseconds;

namespace {

struct Log {
    QStringList lines;
};
const state::Provider<std::shared_ptr<Log>> logProvider("fakeRecordingLog", [](state::Ref&) { return std::make_shared<Log>(); });

// A player without a clock: play only sets a flag, and the position changes through seek alone.
// That keeps a rendered view the same however long rendering takes.
class FakePlayer : public audio::AudioPlayer {
public:
    FakePlayer(std::shared_ptr<Log> log, milliseconds length) : m_log(std::move(log)), m_length(length) {}
    void setSource(const QUrl&) override { Q_EMIT durationChanged(m_length); }
    void setReleaseMode(audio::ReleaseMode) override {}
    void play() override { m_playing = true; note(QStringLiteral("play")); }
    void pause() override { m_playing = false; note(QStringLiteral("pause")); }
    void stop() override { m_playing = false; }
    void seek(milliseconds at) override
    {
        // Stored before the signal goes out, so a slot that calls position() already sees the new
        // place.
        m_at = at;
        note(QStringLiteral("seek %1").arg(at.count()));
        Q_EMIT positionChanged(at);
    }
    void setVolume(double) override {}
    void setRate(double r) override
    {
        // Only a real change is logged. The rate starts at 1.0, so setting 1.0 on a new player
        // leaves no line.
        if (r != m_rate)
            note(QStringLiteral("rate %1").arg(r));
        m_rate = r;
    }
    milliseconds duration() const override { return m_length; }
    milliseconds position() const override { return m_at; }
    bool isPlaying() const override { return m_playing; }

private:
    void note(const QString& what)
    {
        // A player is logged under its object name, and one without a name stays silent. A named
        // player asked to seek to 38 s adds "<name> seek 38000", in milliseconds.
        if (!objectName().isEmpty())
            m_log->lines << objectName() + u' ' + what;
    }
    std::shared_ptr<Log> m_log;
    milliseconds m_length;
    milliseconds m_at{0};
    double m_rate = 1.0;
    bool m_playing = false;
};

class FakePlayers : public audio::PlayerFactory {
public:
    FakePlayers(std::shared_ptr<Log> log, milliseconds length) : m_log(std::move(log)), m_length(length) {}
    std::unique_ptr<audio::AudioPlayer> create(audio::PlayerKind) override
    {
        return std::make_unique<FakePlayer>(m_log, m_length);
    }

private:
    std::shared_ptr<Log> m_log;
    milliseconds m_length;
};

// Appends the lowest bytes of v, least significant first, as WAV requires. 2000 in four bytes
// becomes D0 07 00 00.
void put(QByteArray& b, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// One second of 8 kHz mono per bar-sized slice is plenty: 16-bit samples whose loudness follows
// the named shape.
QByteArray wave(const QString& shape, int seconds)
{
    // A low rate keeps the files small: 95 seconds give 190000 samples, or 380000 bytes. Zero
    // seconds skip the loop, so the division by frames is never reached.
    const int rate = 2000;
    const int frames = seconds * rate;
    QByteArray data;
    data.reserve(frames * 2);
    for (int f = 0; f < frames; ++f) {
        const double t = double(f) / frames;
        // Cuts the recording into 14 spells, 0 to 13. "early" talks through spells 0 to 6 and then
        // in 9 and 12; "late" talks in 1 and 4 and then from 7 on.
        const int spell = int(t * 14);
        bool talks = true;
        if (shape == QLatin1String("early"))
            talks = t < 0.5 || spell % 3 == 0;
        else if (shape == QLatin1String("late"))
            talks = t >= 0.5 || spell % 3 == 1;
        else if (shape == QLatin1String("turns"))
            talks = spell % 2 == 0;
        // Stays between 0.1 and 1.0, so a talking level lies between 10800 and 27000 and fits a
        // signed 16-bit sample. Pauses keep a faint 250 instead of pure silence.
        const double swell = 0.55 + 0.45 * std::sin(t * 61.0) * std::sin(t * 17.0);
        const double level = talks ? 9000 + 18000 * std::abs(swell) : 250;
        put(data, quint16(qint16(level * std::sin(double(f) * 0.9))), 2);
    }
    QByteArray w("RIFF");
    // The RIFF size leaves out its own eight leading bytes: 36 bytes of remaining header plus the
    // samples.
    put(w, quint32(36 + data.size()), 4);
    w.append("WAVEfmt ");
    put(w, 16, 4);
    // PCM, one channel, the sample rate, bytes per second (2000 * 2 = 4000), bytes per frame and
    // bits per sample. These must agree with the samples written above or a decoder gets the
    // length wrong.
    put(w, 1, 2);
    put(w, 1, 2);
    put(w, rate, 4);
    put(w, rate * 2, 4);
    put(w, 2, 2);
    put(w, 16, 2);
    w.append("data");
    put(w, quint32(data.size()), 4);
    return w + data;
}

} // namespace

void useFakeRecording(state::Container& c, const QJsonObject& w)
{
    // Lives as long as the process (the gallery and the view tests render, then end) and is
    // removed at its end with the recordings written into it.
    static QTemporaryDir cache;
    const int seconds = w.value(QStringLiteral("length")).toInt(95);
    const auto log = c.read(logProvider);
    // The sheet names our number of a history call as the app does, through the history.
    history::bindRecordingOurLine(c);
    c.overrideWith(audio::playerFactoryProvider, state::overrideValue(audio::playerFactoryProvider,
        std::shared_ptr<audio::PlayerFactory>(std::make_shared<FakePlayers>(log, milliseconds(seconds * 1000)))));
    // Has to come before the media cache is read below, so that the files written here land in the
    // temporary folder.
    c.overrideWith(audio::mediaCacheFolderProvider, state::overrideValue(audio::mediaCacheFolderProvider, cache.path()));
    // A session whose server is never asked: the recordings are cached and history calls
    // stream from the relay's address into the fake players.
    c.overrideWith(session::apiProvider, state::overrideValue(session::apiProvider,
        std::make_shared<api::KivoApi>(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("gallery"))));
    const auto media = c.read(audio::mediaCacheProvider);
    const QJsonObject waves = w.value(QStringLiteral("waves")).toObject();
    for (auto call = waves.begin(); call != waves.end(); ++call) {
        const QJsonObject channels = call.value().toObject();
        for (auto ch = channels.begin(); ch != channels.end(); ++ch) {
            QFile f(media->recordingFile(call.key(), ch.key()));
            // QFile does not create missing folders, so without this the open would fail and the
            // recording would be skipped.
            QDir().mkpath(QFileInfo(f).absolutePath());
            if (f.open(QIODevice::WriteOnly))
                f.write(wave(ch.value().toString(), seconds));
        }
    }
    const QJsonObject open = w.value(QStringLiteral("open")).toObject();
    if (open.isEmpty())
        return;
    auto& engine = c.notifier(recording::recordingPlaybackProvider);
    const api::CallRecord call = recording::recordingCallOf(open.value(QStringLiteral("call")).toObject().toVariantMap());
    // The position is given in seconds and may be fractional: 1.5 becomes 1500 ms.
    engine.open(call, open.value(QStringLiteral("title")).toString(), false,
                milliseconds(qint64(open.value(QStringLiteral("position")).toDouble() * 1000)));
    // Lets the effects of opening settle before the channel is switched or playback starts; the
    // flush at the end does the same for the caller.
    c.flush();
    if (const QString channel = open.value(QStringLiteral("channel")).toString(); !channel.isEmpty())
        engine.switchChannel(channel);
    if (open.value(QStringLiteral("playing")).toBool())
        engine.play();
    c.flush();
}

QStringList fakeRecordingLog(state::Container& c) { return c.read(logProvider)->lines; }

} // namespace kivo::fakes
