#pragma once
// Players that only record what they were asked to do, as "p<n> <call>" lines in one shared
// log (players numbered in the order they were made), so a test reads the whole story of the
// sounds in one list.
#include "core/audio/audio_player.h"

#include <QStringList>
#include <memory>

namespace kivo::audio::test {

class FakePlayer : public AudioPlayer {
public:
    FakePlayer(QStringList& log, int number, PlayerKind kind)
        : kind(kind), m_log(log), m_name(QStringLiteral("p%1").arg(number))
    {
    }
    ~FakePlayer() override { note(QStringLiteral("released")); }

    void setSource(const QUrl& source) override
    {
        // Assets are logged by their relative name ("sounds/x.wav"), files by their name.
        const QString prefix = QStringLiteral("qrc:/kivo/assets/");
        const QString s = source.toString();
        shortSource = s.startsWith(prefix) ? s.mid(prefix.size()) : source.fileName();
        note(QStringLiteral("source ") + shortSource);
        this->source = source;
    }
    void setReleaseMode(ReleaseMode mode) override
    {
        static const char* names[] = {"stop", "loop", "release"};
        note(QStringLiteral("mode ") + QLatin1String(names[int(mode)]));
    }
    void play() override
    {
        playing = true;
        note(QStringLiteral("play ") + shortSource);
    }
    void pause() override
    {
        playing = false;
        note(QStringLiteral("pause"));
    }
    void stop() override
    {
        playing = false;
        note(QStringLiteral("stop"));
    }
    void seek(milliseconds at) override { note(QStringLiteral("seek %1").arg(at.count())); }
    void setVolume(double) override {}
    void setRate(double) override {}
    milliseconds duration() const override { return knownDuration; }
    milliseconds position() const override { return milliseconds(0); }
    bool isPlaying() const override { return playing; }

    // What a real player reports on its own.
    void reportDuration(milliseconds d)
    {
        knownDuration = d;
        Q_EMIT durationChanged(d);
    }
    void reportPosition(milliseconds p) { Q_EMIT positionChanged(p); }
    void reportEnd()
    {
        playing = false;
        Q_EMIT completed();
    }
    void reportFailure(const QString& m) { Q_EMIT failed(m); }

    const PlayerKind kind;
    QUrl source;
    QString shortSource;
    bool playing = false;
    milliseconds knownDuration{0};

private:
    void note(const QString& what) { m_log << m_name + QLatin1Char(' ') + what; }
    QStringList& m_log;
    QString m_name;
};

class FakePlayers : public PlayerFactory {
public:
    std::unique_ptr<AudioPlayer> create(PlayerKind kind) override
    {
        auto p = std::make_unique<FakePlayer>(log, ++made, kind);
        last = p.get();
        return p;
    }
    // The log since the last call, emptied.
    QStringList take() { return std::exchange(log, {}); }

    // The cues started since the last call, in order, by name ("kivo_key_tap"), emptied.
    QStringList takeCues()
    {
        QStringList cues;
        for (const QString& line : take())
            if (line.contains(QLatin1String(" play sounds/")) && line.endsWith(QLatin1String(".wav")))
                cues << line.section(QLatin1Char('/'), 1).chopped(4);
        return cues;
    }

    QStringList log;
    int made = 0;
    FakePlayer* last = nullptr;
};

} // namespace kivo::audio::test
