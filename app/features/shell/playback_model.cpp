/*
 * Mirrors the shared playback state into m_p for QML. Actions go to the controller and leave m_p
 * alone; the new state comes back through the listener.
 */
#include "playback_model.h"

namespace kivo::shell {

PlaybackModel::PlaybackModel(QObject* parent)
    : PlaybackModel(state::Container::app(), parent)
{
}

PlaybackModel::PlaybackModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    // Without a container the model stays idle.
    if (!m_container)
        return;
    listen(playbackProvider, [this](const Playback& p) {
        m_p = p;
        Q_EMIT changed();
    }, true);
}

void PlaybackModel::toggle()
{
    if (m_container)
        m_container->notifier(playbackProvider).toggle();
}

void PlaybackModel::stop()
{
    if (m_container)
        m_container->notifier(playbackProvider).stop();
}

} // namespace kivo::shell
