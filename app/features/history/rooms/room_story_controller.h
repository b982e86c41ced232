#pragma once
// The room story's state and operations: which recording (part) is chosen, which voices are
// heard, "Skip silence" and "Reduce noise", a drag along a lane; it tells the one recording
// engine what to open, where to seek and how loud each voice is, and follows the engine's state
// while the engine holds the chosen part. Leaving the story leaves the engine alone.
#include "core/recording/recording_playback.h"
#include "room_story.h"

#include "core/api/room.h"
#include "core/state/container.h"

#include <QObject>
#include <functional>
#include <optional>

namespace kivo::history {

class RoomStoryController : public QObject {
    Q_OBJECT
public:
    using NameOf = std::function<QString(const api::RoomParticipant&)>;
    RoomStoryController(state::Container& container, NameOf nameOf, QObject* parent = nullptr);
    ~RoomStoryController() override;

    // A new value of the room: the voices are worked out again.
    void setRoom(const api::Room& room);
    const api::Room& room() const { return m_room; }

    std::optional<api::RoomRecording> currentPart() const;
    int partIndex() const { return m_part; }
    // Only chooses: the engine goes on with what it holds until the part is played.
    void choosePart(int index);

    // The engine holds the chosen part.
    bool loaded() const;
    QDateTime start() const;
    milliseconds length() const;
    // The drag's position, else the engine's while the part is loaded, else none.
    std::optional<milliseconds> position() const;
    const QList<Voice>& voices() const { return m_voices; }
    // The voices with a track in the chosen part, in voice order; per-voice controls need two.
    QStringList layered() const;
    const Heard& heard() const { return m_heard; }
    bool skipSilence() const { return m_skipSilence; }
    bool reduceNoise() const { return m_reduceNoise; }

    void seek(milliseconds to, bool play = true);
    void playPause();
    // Opens the chosen part at `start` (or where the engine stands) and plays when asked: the
    // conversation page of the part plays through this.
    void play(std::optional<milliseconds> start, bool autoplay);
    void hear(const Heard& heard);
    void toggle(const QString& id);
    void only(const QString& id);
    void setSkipSilence(bool on);
    void setReduceNoise(bool on);
    void drag(std::optional<milliseconds> at);
    void endDrag();
    // A key of the story; true when it did something.
    bool key(int qtKey, const QString& text);

Q_SIGNALS:
    // The story's state or the engine's changed: views read again.
    void changed();

private:
    void open(const api::RoomRecording& part, std::optional<milliseconds> start, bool autoplay);
    void engineChanged(const recording::Playback& playback);
    void sendGains();
    QString recordingPath(const api::RoomRecording& part) const;
    recording::RecordingPlayback& engine() const;

    state::Container& m_container;
    NameOf m_nameOf;
    api::Room m_room;
    QList<Voice> m_voices;
    int m_part = 0;
    Heard m_heard;
    bool m_skipSilence = false;
    bool m_reduceNoise = false;
    std::optional<milliseconds> m_drag;
    SilenceSkipper m_skipper;
    state::Subscription m_engine;
};

} // namespace kivo::history
