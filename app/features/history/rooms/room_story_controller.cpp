#include "room_story_controller.h"

#include "room_rules.h"

#include "core/api/kivo_api.h"
#include "core/session/session_providers.h"
#include "core/state/clock.h"
#include "core/state/next_turn.h"

#include <QPointer>

namespace kivo::history {

using namespace std::chrono_literals;

RoomStoryController::RoomStoryController(state::Container& container, NameOf nameOf, QObject* parent)
    : QObject(parent)
    , m_container(container)
    , m_nameOf(std::move(nameOf))
{
    m_engine = m_container.listen(recording::recordingPlaybackProvider, [this](const recording::Playback& p) { engineChanged(p); });
}

RoomStoryController::~RoomStoryController() = default;

recording::RecordingPlayback& RoomStoryController::engine() const
{
    return m_container.notifier(recording::recordingPlaybackProvider);
}

void RoomStoryController::setRoom(const api::Room& room)
{
    m_room = room;
    m_voices = storyVoices(m_room, m_nameOf, start(), length());
    Q_EMIT changed();
}

std::optional<api::RoomRecording> RoomStoryController::currentPart() const
{
    if (m_room.recordings.isEmpty())
        return std::nullopt;
    return m_room.recordings[std::clamp(m_part, 0, int(m_room.recordings.size()) - 1)];
}

void RoomStoryController::choosePart(int index)
{
    m_part = index;
    m_voices = storyVoices(m_room, m_nameOf, start(), length());
    Q_EMIT changed();
}

QString RoomStoryController::recordingPath(const api::RoomRecording& part) const
{
    return api::KivoApi::roomRecordingAudioPath(m_room.id, part.id);
}

bool RoomStoryController::loaded() const
{
    const auto part = currentPart();
    if (!part)
        return false;
    const auto now = m_container.read(state::clockProvider)->now();
    return m_container.read(recording::recordingPlaybackProvider).isOf(playableRecord(m_room, *part, std::nullopt, now));
}

QDateTime RoomStoryController::start() const
{
    const auto part = currentPart();
    if (part && part->startedAt)
        return *part->startedAt;
    return m_room.startedAt.value_or(m_container.read(state::clockProvider)->now());
}

milliseconds RoomStoryController::length() const
{
    const auto part = currentPart();
    if (!part) {
        const QDateTime end = m_room.endedAt.value_or(m_container.read(state::clockProvider)->now());
        return milliseconds(start().msecsTo(end));
    }
    if (loaded()) {
        const recording::Playback p = m_container.read(recording::recordingPlaybackProvider);
        if (p.duration > 0ms)
            return p.duration;
    }
    return part->duration;
}

std::optional<milliseconds> RoomStoryController::position() const
{
    if (m_drag)
        return m_drag;
    if (loaded())
        return m_container.read(recording::recordingPlaybackProvider).position;
    return std::nullopt;
}

QStringList RoomStoryController::layered() const
{
    QStringList ids;
    const auto part = currentPart();
    if (!part)
        return ids;
    for (const Voice& v : m_voices) {
        if (part->trackOf(v.participant.id))
            ids << v.participant.id;
    }
    return ids;
}

void RoomStoryController::open(const api::RoomRecording& part, std::optional<milliseconds> start, bool autoplay)
{
    const auto api = m_container.read(session::apiProvider);
    const auto now = m_container.read(state::clockProvider)->now();
    const auto path = api ? std::optional<QString>(recordingPath(part)) : std::nullopt;
    if (!part.tracks.isEmpty() && api) {
        engine().openLayers(playableRecord(m_room, part, path, now), roomRecordingTitle(m_room),
                            recordingLayers(part, *path), autoplay,
                            voiceGains(m_voices, m_heard, m_reduceNoise, start.value_or(0ms)), start);
        return;
    }
    // Signed out, the mixed record has no path: the engine says it cannot play it.
    engine().open(mixedRecord(m_room, part, path, now), roomRecordingTitle(m_room), autoplay, start);
}

void RoomStoryController::seek(milliseconds to, bool play)
{
    const auto part = currentPart();
    if (!part)
        return;
    if (!loaded())
        return open(*part, to, play);
    const bool wasPlaying = m_container.read(recording::recordingPlaybackProvider).playing;
    engine().seek(to);
    if (play && !wasPlaying)
        engine().play();
}

void RoomStoryController::playPause()
{
    const auto part = currentPart();
    if (!part)
        return;
    if (loaded())
        return engine().toggle();
    open(*part, position(), true);
}

void RoomStoryController::play(std::optional<milliseconds> start, bool autoplay)
{
    if (const auto part = currentPart())
        open(*part, start, autoplay);
}

void RoomStoryController::sendGains()
{
    if (loaded())
        engine().setGains(voiceGains(m_voices, m_heard, m_reduceNoise, position().value_or(0ms)));
}

void RoomStoryController::hear(const Heard& heard)
{
    m_heard = normalisedHeard(heard, layered());
    sendGains();
    Q_EMIT changed();
}

void RoomStoryController::toggle(const QString& id)
{
    const Heard next = toggledHeard(m_heard, layered(), id);
    if (next == m_heard)
        return; // the last voice heard stays on
    hear(next);
}

void RoomStoryController::only(const QString& id)
{
    hear(onlyHeard(m_heard, id));
}

void RoomStoryController::setSkipSilence(bool on)
{
    m_skipSilence = on;
    Q_EMIT changed();
}

void RoomStoryController::setReduceNoise(bool on)
{
    m_reduceNoise = on;
    sendGains();
    Q_EMIT changed();
}

void RoomStoryController::drag(std::optional<milliseconds> at)
{
    m_drag = at;
    Q_EMIT changed();
}

void RoomStoryController::endDrag()
{
    const auto at = std::exchange(m_drag, std::nullopt);
    if (at)
        seek(*at);
    Q_EMIT changed();
}

bool RoomStoryController::key(int qtKey, const QString& text)
{
    const StoryKey k = storyKey(qtKey, text, position(), length(), layered());
    switch (k.kind) {
    case StoryKey::Kind::none:
        return false;
    case StoryKey::Kind::playPause:
        playPause();
        break;
    case StoryKey::Kind::seek:
        seek(k.to, loaded() && m_container.read(recording::recordingPlaybackProvider).playing);
        break;
    case StoryKey::Kind::hearEveryone:
        hear(std::nullopt);
        break;
    case StoryKey::Kind::toggleVoice:
        toggle(k.voice);
        break;
    }
    return true;
}

void RoomStoryController::engineChanged(const recording::Playback& playback)
{
    const bool mine = loaded();
    if (mine) {
        // The length may have come with the player's duration: turns are clipped to it.
        m_voices = storyVoices(m_room, m_nameOf, start(), length());
        // Never change the engine while it tells its listeners about a change.
        state::deferToNextTurn(this, [this, playback] {
            if (!loaded())
                return;
            if (!playback.gains.isEmpty())
                engine().setGains(voiceGains(m_voices, m_heard, m_reduceNoise, playback.position));
            if (m_skipSilence && playback.playing && !playback.loading) {
                const auto now = m_container.read(state::clockProvider)->now();
                if (const auto to = m_skipper.skipAhead(m_voices, m_heard, playback.position, now))
                    engine().seek(*to);
            }
        });
    }
    Q_EMIT changed();
}

} // namespace kivo::history
