#include "media_player.h"

namespace kivo::audio {

MediaPlayer::MediaPlayer(QObject* parent)
    : AudioPlayer(parent)
{
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) { Q_EMIT positionChanged(milliseconds(ms)); });
    connect(&m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { Q_EMIT durationChanged(milliseconds(ms)); });
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::EndOfMedia || m_mode == ReleaseMode::loop)
            return;
        if (m_mode == ReleaseMode::release)
            m_player.setSource(QUrl());
        Q_EMIT completed();
    });
    connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& message) {
        Q_EMIT failed(message);
    });
}

void MediaPlayer::setSource(const QUrl& source)
{
    m_player.setSource(source);
}

void MediaPlayer::setReleaseMode(ReleaseMode mode)
{
    m_mode = mode;
    m_player.setLoops(mode == ReleaseMode::loop ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

} // namespace kivo::audio
