/*
 * Translates the recording engine's state into the shell's playback value: watching the engine
 * rebuilds that value on each change, while toggle and stop go straight back to the engine.
 */
#include "recording_seams.h"

#include "core/recording/recording_playback.h"
#include "features/history/call_facts.h"

namespace kivo::root {

shell::Playback RecordingFollower::build(state::Ref& ref)
{
    // Kept for toggle and stop, which get no ref and so need build to have run first.
    m_container = &ref.container();
    const recording::Playback engine = ref.watch(recording::recordingPlaybackProvider);
    shell::Playback p;
    p.loaded = engine.call.has_value();
    p.title = engine.title;
    p.number = engine.call ? engine.call->number : QString();
    p.playing = engine.playing;
    // Thousandths become seconds: 1500 gives 1.5. The call's own duration below is not divided.
    p.position = double(engine.position.count()) / 1000.0;
    // An unknown length (zero) leaves playerDuration at its default.
    if (engine.duration.count() > 0)
        p.playerDuration = double(engine.duration.count()) / 1000.0;
    if (engine.call)
        p.recordingDuration = double(engine.call->duration.count());
    p.viewing = engine.viewing;
    return p;
}

void RecordingFollower::toggle() { m_container->notifier(recording::recordingPlaybackProvider).toggle(); }

void RecordingFollower::stop() { m_container->notifier(recording::recordingPlaybackProvider).stop(); }

void bindRecordingSeams(state::Container& container)
{
    container.overrideWith(shell::playbackProvider, std::make_shared<state::NotifierProvider<shell::PlaybackControl>>(
        shell::playbackProvider.name(), state::Dispose::Keep,
        [] { return std::shared_ptr<shell::PlaybackControl>(std::make_shared<RecordingFollower>()); }));
    history::bindRecordingOurLine(container);
}

} // namespace kivo::root
