#pragma once
// The player for long, looped or compressed sounds and for files: Qt Multimedia's media
// player on the default speaker.
//
// Qt's player moves a stream it plays (to another place or another rate) by a flushing seek,
// and a playing stream sought like that now and then stands still for good while the player
// still says it plays. So a playing stream is moved by opening its source afresh: the new
// rate is set before the source loads, the seek is made while the fresh stream stands paused,
// and only then does it play on. Meanwhile the player tells nothing of the brief stop.
#include "audio_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <optional>

namespace kivo::audio {

class MediaPlayer : public AudioPlayer {
    Q_OBJECT
public:
    explicit MediaPlayer(QObject* parent = nullptr);

    void setSource(const QUrl& source) override;
    void setReleaseMode(ReleaseMode mode) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(milliseconds position) override;
    void restartAt(milliseconds position) override;
    void setVolume(double volume) override { m_output.setVolume(float(volume)); }
    void setRate(double rate) override;
    milliseconds duration() const override { return milliseconds(m_player.duration()); }
    milliseconds position() const override;
    bool isPlaying() const override;

private:
    // Opens the source again, at `at`, playing on when `playing`.
    void reopen(qint64 at, bool playing);
    void applyPendingSeek();
    QMediaPlayer m_player;
    QAudioOutput m_output;
    QUrl m_source;
    double m_rate = 1.0;
    ReleaseMode m_mode = ReleaseMode::release;
    // A seek asked for while the source still loads, which the media player would drop.
    std::optional<qint64> m_pendingSeek;
    bool m_resume = false;    // play once the pending seek is made
    bool m_reopening = false; // the source is opened afresh: its stop and start are not news
};

} // namespace kivo::audio
