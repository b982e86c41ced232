#pragma once
// The recording engine in a container of its own: players that record what they are asked
// ("rec-c1 play" lines in one log, by player id) and report what a test tells them, a fake
// clock for fades and alignment, the session, the current call and the media cache as the test
// sets them.
#include "core/recording/recording_playback.h"
#include "core/audio/clip_player.h"
#include "core/audio/media_cache.h"
#include "core/audio/player_factory.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "core/state/fake_clock.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace kivo::recording::test {

using namespace std::chrono_literals;

class LoggingPlayer : public audio::AudioPlayer {
public:
    explicit LoggingPlayer(QStringList& log) : m_log(log) {}
    ~LoggingPlayer() override { note(QStringLiteral("released")); }

    void setSource(const QUrl& s) override
    {
        source = s;
        note(QStringLiteral("source ") + (s.isLocalFile() ? s.fileName() : s.path().section(u'/', 2)));
    }
    void setReleaseMode(audio::ReleaseMode m) override { note(m == audio::ReleaseMode::stop ? QStringLiteral("mode stop") : QStringLiteral("mode other")); }
    void play() override { playing = true; note(QStringLiteral("play")); }
    void pause() override { playing = false; note(QStringLiteral("pause")); }
    void stop() override { playing = false; note(QStringLiteral("stop")); }
    void seek(milliseconds at) override
    {
        at_ = at;
        note(QStringLiteral("seek %1").arg(at.count()));
    }
    void restartAt(milliseconds at) override
    {
        at_ = at;
        note(QStringLiteral("restart %1").arg(at.count()));
    }
    void setVolume(double v) override { volumes << v; }
    void setRate(double r) override
    {
        rate = r;
        rates << r;
    }
    milliseconds duration() const override { return knownDuration; }
    milliseconds position() const override { return at_; }
    bool isPlaying() const override { return playing; }

    void reportDuration(milliseconds d)
    {
        knownDuration = d;
        Q_EMIT durationChanged(d);
    }
    void reportPosition(milliseconds p)
    {
        at_ = p;
        Q_EMIT positionChanged(p);
    }
    void reportEnd() { Q_EMIT completed(); }
    void reportPlaying(bool on)
    {
        playing = on;
        Q_EMIT playingChanged(on);
    }
    void reportFailure(const QString& message) { Q_EMIT failed(message); }

    QUrl source;
    bool playing = false;
    double rate = 1.0;
    milliseconds at_{0};
    milliseconds knownDuration{0};
    QList<double> volumes;
    QList<double> rates; // every rate it was given

private:
    void note(const QString& what)
    {
        if (!objectName().isEmpty()) // the clip player's own player is not ours to log
            m_log << objectName() + u' ' + what;
    }
    QStringList& m_log;
};

class LoggingPlayers : public audio::PlayerFactory {
public:
    std::unique_ptr<audio::AudioPlayer> create(audio::PlayerKind) override
    {
        auto p = std::make_unique<LoggingPlayer>(log);
        made << p.get();
        return p;
    }
    // The player whose id is `id` (the newest of that id).
    LoggingPlayer* byId(const QString& id) const
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if ((*it)->objectName() == id)
                return *it;
        return nullptr;
    }
    QStringList take() { return std::exchange(log, {}); }
    QStringList log;
    QList<LoggingPlayer*> made; // never dereferenced after "released"
};

template <class T>
class Feed : public state::Notifier<T> {
public:
    T build(state::Ref&) override { return T{}; }
    void set(T v) { this->setState(std::move(v)); }
};
using ApiFeed = Feed<std::shared_ptr<api::KivoApi>>;
using CallFeed = Feed<std::optional<sip::CallInfo>>;
inline const state::NotifierProvider<ApiFeed> apiFeedProvider("apiFeed");
inline const state::NotifierProvider<CallFeed> callFeedProvider("currentCallFeed");

struct PlaybackFixture {
    std::shared_ptr<LoggingPlayers> players = std::make_shared<LoggingPlayers>();
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    QTemporaryDir dir;
    state::Container c;
    state::Subscription on;

    PlaybackFixture()
    {
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        c.overrideWith(audio::playerFactoryProvider,
                       state::overrideValue(audio::playerFactoryProvider, std::shared_ptr<audio::PlayerFactory>(players)));
        c.overrideWith(audio::mediaCacheFolderProvider, state::overrideValue(audio::mediaCacheFolderProvider, dir.path()));
        c.overrideWith(session::apiProvider, std::make_shared<state::Provider<std::shared_ptr<api::KivoApi>>>(
            "api", [](state::Ref& ref) { return ref.watch(apiFeedProvider); }));
        c.overrideWith(sip::currentCallProvider, std::make_shared<state::Provider<std::optional<sip::CallInfo>>>(
            "currentCall", [](state::Ref& ref) { return ref.watch(callFeedProvider); }));
        on = c.listen(recordingPlaybackProvider, [](const Playback&) {});
    }

    RecordingPlayback& engine() { return c.notifier(recordingPlaybackProvider); }
    Playback state() { return c.read(recordingPlaybackProvider); }
    LoggingPlayer* player(const QString& id) { return players->byId(id); }

    // A session whose server refuses every connection: relay addresses are handed out, but any
    // download fails.
    void signIn()
    {
        c.notifier(apiFeedProvider).set(std::make_shared<api::KivoApi>(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("t")));
        c.flush();
    }
    void currentCall(std::optional<sip::CallInfo> call)
    {
        c.notifier(callFeedProvider).set(std::move(call));
        c.flush();
    }
    // Puts a downloaded recording into the media cache, as an earlier opening would have.
    void cached(const QString& callId, const QString& channel)
    {
        QFile f(c.read(audio::mediaCacheProvider)->recordingFile(callId, channel));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(100, 'x'));
    }
};

inline api::CallRecord callWith(const char* id, QStringList recordings, std::chrono::seconds duration = 60s)
{
    api::CallRecord c;
    c.id = QString::fromLatin1(id);
    c.recordings = std::move(recordings);
    c.duration = duration;
    return c;
}

// A voicemail shown as a recording: its audio is fetched into the cache.
inline api::CallRecord clipCall(const char* id)
{
    api::CallRecord c = callWith(id, {QStringLiteral("mixed"), QStringLiteral("in")});
    c.audioPath = QStringLiteral("/api/phone/voicemails/%1/audio").arg(QLatin1String(id));
    c.kindLabel = QStringLiteral("Voicemail");
    return c;
}

} // namespace kivo::recording::test
