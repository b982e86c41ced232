#include "media_player.h"

namespace kivo::audio {

MediaPlayer::MediaPlayer(QObject* parent)
    : AudioPlayer(parent)
{
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) { Q_EMIT positionChanged(milliseconds(ms)); });
    connect(&m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { Q_EMIT durationChanged(milliseconds(ms)); });
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (m_pendingSeek && status == QMediaPlayer::LoadedMedia) {
            // A stopped player drops seeks; paused, it keeps its place until played.
            if (m_player.playbackState() == QMediaPlayer::StoppedState)
                m_player.pause();
            applyPendingSeek();
        }
        if (status != QMediaPlayer::EndOfMedia || m_mode == ReleaseMode::loop)
            return;
        if (m_mode == ReleaseMode::release)
            m_player.setSource(QUrl());
        Q_EMIT completed();
    });
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
    });
    connect(&m_player, &QMediaPlayer::seekableChanged, this, [this](bool) { applyPendingSeek(); });
    connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& message) {
        Q_EMIT failed(message);
    });
}

void MediaPlayer::setSource(const QUrl& source)
{
    m_pendingSeek.reset();
    m_player.setSource(source);
}

void MediaPlayer::seek(milliseconds position)
{
    if (m_player.mediaStatus() == QMediaPlayer::LoadingMedia || !m_player.isSeekable())
        m_pendingSeek = position.count();
    else
        m_player.setPosition(position.count());
}

void MediaPlayer::applyPendingSeek()
{
    if (m_pendingSeek && m_player.isSeekable() && m_player.mediaStatus() != QMediaPlayer::LoadingMedia)
        m_player.setPosition(*std::exchange(m_pendingSeek, std::nullopt));
}

void MediaPlayer::setReleaseMode(ReleaseMode mode)
{
    m_mode = mode;
    m_player.setLoops(mode == ReleaseMode::loop ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

} // namespace kivo::audio
