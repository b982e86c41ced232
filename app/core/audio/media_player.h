#pragma once
// The player for long, looped or compressed sounds and for files: Qt Multimedia's media
// player on the default speaker.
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
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void seek(milliseconds position) override;
    void setVolume(double volume) override { m_output.setVolume(float(volume)); }
    void setRate(double rate) override { m_player.setPlaybackRate(rate); }
    milliseconds duration() const override { return milliseconds(m_player.duration()); }
    milliseconds position() const override { return milliseconds(m_player.position()); }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }

private:
    void applyPendingSeek();
    QMediaPlayer m_player;
    QAudioOutput m_output;
    ReleaseMode m_mode = ReleaseMode::release;
    // A seek asked for while the source still loads, which the media player would drop.
    std::optional<qint64> m_pendingSeek;
};

} // namespace kivo::audio
