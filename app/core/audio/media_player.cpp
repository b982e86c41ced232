#include "media_player.h"

namespace kivo::audio {

MediaPlayer::MediaPlayer(QObject* parent)
    : AudioPlayer(parent)
{
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        // Where a stream stands before a seek that waits for it is not where it plays.
        if (!m_reopening && !m_pendingSeek)
            Q_EMIT positionChanged(milliseconds(ms));
    });
    connect(&m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (!m_reopening || ms > 0)
            Q_EMIT durationChanged(milliseconds(ms));
    });
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (m_pendingSeek && (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)) {
            // A stopped player drops seeks; paused, it keeps its place until played.
            if (m_player.playbackState() == QMediaPlayer::StoppedState)
                m_player.pause();
            applyPendingSeek();
        }
        if (status != QMediaPlayer::EndOfMedia || m_mode == ReleaseMode::loop)
            return;
        if (m_mode == ReleaseMode::release)
            setSource(QUrl());
        Q_EMIT completed();
    });
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        // Waiting to play on where a seek goes is playing, as far as anyone asks.
        if (!m_reopening && !m_resume)
            Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
    });
    connect(&m_player, &QMediaPlayer::seekableChanged, this, [this](bool) { applyPendingSeek(); });
    connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& message) {
        m_pendingSeek.reset();
        m_resume = false;
        m_reopening = false;
        Q_EMIT failed(message);
    });
}

void MediaPlayer::setSource(const QUrl& source)
{
    m_pendingSeek.reset();
    m_resume = false;
    m_reopening = false;
    m_source = source;
    // The old source's stop and its start at zero are not news: the new one goes on from
    // wherever it is sought to.
    m_reopening = true;
    m_player.setSource(source);
    m_reopening = false;
}

void MediaPlayer::play()
{
    if (m_pendingSeek) {
        // Seeking a stream that starts to play can leave it standing: it plays once there.
        m_resume = true;
        if (m_player.playbackState() == QMediaPlayer::StoppedState)
            m_player.pause();
        return;
    }
    m_player.play();
}

void MediaPlayer::pause()
{
    const bool waited = std::exchange(m_resume, false);
    m_player.pause();
    if (waited && m_player.playbackState() == QMediaPlayer::PausedState)
        Q_EMIT playingChanged(false);
}

void MediaPlayer::stop()
{
    m_pendingSeek.reset();
    m_resume = false;
    m_reopening = false;
    m_player.stop();
}

milliseconds MediaPlayer::position() const
{
    return milliseconds(m_pendingSeek.value_or(m_player.position()));
}

bool MediaPlayer::isPlaying() const
{
    return m_resume || m_player.playbackState() == QMediaPlayer::PlayingState;
}

void MediaPlayer::seek(milliseconds position)
{
    if (m_pendingSeek || m_player.mediaStatus() == QMediaPlayer::LoadingMedia || !m_player.isSeekable())
        m_pendingSeek = position.count();
    else
        m_player.setPosition(position.count());
}

void MediaPlayer::restartAt(milliseconds position)
{
    // A stream on its way to play (also one that stands still while it says it plays) is opened
    // afresh; one at rest only waits there.
    if (m_source.isEmpty() || !isPlaying())
        return seek(position);
    reopen(position.count(), true);
}

void MediaPlayer::setRate(double rate)
{
    if (rate == m_rate)
        return;
    m_rate = rate;
    if (m_source.isEmpty()) {
        m_player.setPlaybackRate(rate);
        return;
    }
    if (m_player.playbackState() == QMediaPlayer::StoppedState) {
        // Given while no stream is open, so that none is sought for it; a seek that waits
        // for the stream still waits.
        const std::optional<qint64> pending = m_pendingSeek;
        m_reopening = true;
        m_player.setSource(QUrl());
        m_player.setPlaybackRate(rate);
        m_player.setSource(m_source);
        m_reopening = false;
        m_pendingSeek = pending;
        return;
    }
    reopen(position().count(), isPlaying());
}

void MediaPlayer::reopen(qint64 at, bool playing)
{
    m_reopening = true;
    m_player.setSource(QUrl());
    m_player.setPlaybackRate(m_rate);
    m_player.setSource(m_source);
    m_pendingSeek = at;
    m_resume = playing;
    m_player.pause();
    applyPendingSeek();
}

void MediaPlayer::applyPendingSeek()
{
    if (!m_pendingSeek || !m_player.isSeekable() || m_player.mediaStatus() == QMediaPlayer::LoadingMedia
        || m_player.mediaStatus() == QMediaPlayer::NoMedia)
        return;
    const qint64 at = *std::exchange(m_pendingSeek, std::nullopt);
    m_player.setPosition(at);
    const bool resume = std::exchange(m_resume, false);
    m_reopening = false;
    Q_EMIT positionChanged(milliseconds(at));
    if (resume)
        m_player.play();
}

void MediaPlayer::setReleaseMode(ReleaseMode mode)
{
    m_mode = mode;
    m_player.setLoops(mode == ReleaseMode::loop ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

} // namespace kivo::audio
