#pragma once
// Low-latency playback of short interface sounds. One output stream stays open and is fed
// only while a sound plays, so a key press reaches the speaker after a few milliseconds
// instead of waiting for a media pipeline to start. Each cue player is a voice of the mixer;
// voices that overlap are summed.
#include "audio_player.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <memory>

class QAudioSink;
class QIODevice;

namespace kivo::audio {

class CueMixer;

// Decoded mono 16-bit samples at the mixer's rate.
using Pcm = std::shared_ptr<const QVector<qint16>>;

struct Voice {
    Pcm pcm;
    qsizetype position = 0; // in samples
    bool playing = false;
    bool loop = false;
    double gain = 1.0;
    std::function<void()> ended;
};

class CuePlayer : public AudioPlayer {
    Q_OBJECT
public:
    explicit CuePlayer(CueMixer& mixer);
    ~CuePlayer() override;

    void setSource(const QUrl& source) override;
    void setReleaseMode(ReleaseMode mode) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(milliseconds position) override;
    void setVolume(double volume) override;
    void setRate(double) override {}
    milliseconds duration() const override;
    milliseconds position() const override;
    bool isPlaying() const override { return m_voice->playing; }

private:
    QPointer<CueMixer> m_mixer;
    std::shared_ptr<Voice> m_voice = std::make_shared<Voice>();
    ReleaseMode m_mode = ReleaseMode::release;
};

class CueMixer : public QObject {
    Q_OBJECT
public:
    static constexpr int rate = 48000;
    static constexpr int bufferMs = 20; // what the sound server holds ahead of the speaker

    explicit CueMixer(QObject* parent = nullptr);
    ~CueMixer() override;

    // The samples of an asset or local WAV file, decoded once and shared by every voice.
    Pcm load(const QUrl& source, QString* error);
    void start(const std::shared_ptr<Voice>& voice);
    void remove(const std::shared_ptr<Voice>& voice);

private:
    bool ensureOutput();
    void dropOutput();
    void feed();

    QAudioFormat m_format;
    bool m_closed = false; // the app quits: no output opens again
    QAudioSink* m_sink = nullptr;
    QIODevice* m_io = nullptr;
    QTimer m_feed;
    QList<std::shared_ptr<Voice>> m_active;
    QHash<QUrl, Pcm> m_cache;
    QVector<qint32> m_mix;
    QByteArray m_out;
};

} // namespace kivo::audio
