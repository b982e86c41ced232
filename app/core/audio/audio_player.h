#pragma once
// The one small player interface every sound of the app goes through, so tests can replace
// all players with a fake that records what it was asked to do.
//
// Two kinds exist: cue players for short interface sounds (keypad, in-call cues), which must
// start within a few milliseconds of a press, and media players for everything that is long,
// looped, compressed or read from a file (ringtones, ringback, clips). Both obey the same
// calls; a cue player ignores the rate.
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>

namespace kivo::audio {

using std::chrono::milliseconds;

// What a player does when it reaches the end of its source.
enum class ReleaseMode {
    stop,    // stays loaded at the end; seek and play start it again
    loop,    // starts again from the beginning, for ever
    release, // lets go of the source
};

enum class PlayerKind { cue, media };

class AudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AudioPlayer() override = default;

    // An asset (see assetUrl) or a local file.
    virtual void setSource(const QUrl& source) = 0;
    virtual void setReleaseMode(ReleaseMode mode) = 0;
    // Plays from the current position (also resumes after pause).
    virtual void play() = 0;
    virtual void pause() = 0;
    // Stops and goes back to the start.
    virtual void stop() = 0;
    virtual void seek(milliseconds position) = 0;
    // Moves to `position` in a way that never leaves a playing stream standing still: a media
    // player opens its source afresh there. Others simply seek.
    virtual void restartAt(milliseconds position) { seek(position); }
    virtual void setVolume(double volume) = 0; // 0 to 1
    // A media player that has a stream open takes a new rate by opening it afresh where it
    // stands, as restartAt does.
    virtual void setRate(double rate) = 0;
    // The source's length once known; 0 before that.
    virtual milliseconds duration() const = 0;
    virtual milliseconds position() const = 0;
    virtual bool isPlaying() const = 0;

Q_SIGNALS:
    void positionChanged(std::chrono::milliseconds position);
    void durationChanged(std::chrono::milliseconds duration);
    void completed(); // played to its end (never for a looping player)
    // Whether it plays, as the player itself says: also when it stops or stalls on its own.
    void playingChanged(bool playing);
    void failed(const QString& message);
};

class PlayerFactory {
public:
    virtual ~PlayerFactory() = default;
    virtual std::unique_ptr<AudioPlayer> create(PlayerKind kind) = 0;
};

// The application's asset `relative` (for example "sounds/kivo_key_tap.wav").
QUrl assetUrl(const QString& relative);

} // namespace kivo::audio
