/*
 * Shows the one shared recording player from the side of a single call. The playback getters keep
 * nothing of their own: they read the player's state when asked, and live() decides whether that
 * state belongs to this call. A change in the player emits changed, so the view asks again, while
 * playFrom() and pause() send commands the other way, to the player's notifier.
 */
#include "call_transcript_model.h"

#include "caller_entries.h"
#include "core/recording/recording_call.h"
#include "core/recording/recording_playback.h"
#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "core/state/clock.h"

namespace kivo::history {

using std::chrono::milliseconds;

CallTranscriptModel::CallTranscriptModel(QObject* parent)
    : CallTranscriptModel(state::Container::app(), parent)
{
}

CallTranscriptModel::CallTranscriptModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (m_container)
        emitOnChange(recording::recordingPlaybackProvider, &CallTranscriptModel::changed);
}

CallTranscriptModel::~CallTranscriptModel() = default;

void CallTranscriptModel::setCall(const QVariant& call)
{
    m_callValue = call;
    m_call = recording::recordingCallOf(call);
    Q_EMIT callChanged();
    // live, position and duration depend on the call as well as on the player, so a new call must
    // announce them even if the player did not change.
    Q_EMIT changed();
}

void CallTranscriptModel::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT callChanged();
}

QVariantList CallTranscriptModel::voices() const
{
    return m_call.id.isEmpty() ? QVariantList() : callVoices(m_call, m_name);
}

QString CallTranscriptModel::when() const
{
    if (!m_call.startedAt.isValid())
        return {};
    const QDateTime now = m_container ? m_container->read(state::clockProvider)->now() : QDateTime::currentDateTime();
    return l10n::localDigits(l10n::tr(l10n::formatWhen(m_call.startedAt, now)));
}

bool CallTranscriptModel::live() const
{
    return m_container && !m_call.id.isEmpty() && m_container->read(recording::recordingPlaybackProvider).isOf(m_call);
}

bool CallTranscriptModel::playing() const
{
    return live() && m_container->read(recording::recordingPlaybackProvider).playing;
}

bool CallTranscriptModel::loading() const
{
    return live() && m_container->read(recording::recordingPlaybackProvider).loading;
}

double CallTranscriptModel::position() const
{
    return live() ? double(m_container->read(recording::recordingPlaybackProvider).position.count()) : -1;
}

double CallTranscriptModel::duration() const
{
    if (live()) {
        // A total of zero means the player has no length to give, so the call's own duration is
        // used: 75 s becomes 75000.
        if (const milliseconds total = m_container->read(recording::recordingPlaybackProvider).total(); total.count() > 0)
            return double(total.count());
    }
    return double(std::chrono::duration_cast<milliseconds>(m_call.duration).count());
}

void CallTranscriptModel::playFrom(double ms, bool autoplay)
{
    if (!m_container || m_call.id.isEmpty())
        return;
    // A negative value becomes "no start given", which differs from 0, an explicit start at the
    // beginning.
    const std::optional<milliseconds> start = ms < 0 ? std::nullopt : std::optional(milliseconds(qint64(ms)));
    m_container->notifier(recording::recordingPlaybackProvider).open(m_call, m_name, autoplay, start);
}

void CallTranscriptModel::pause()
{
    // Without this test, pausing here would stop another call's recording.
    if (live())
        m_container->notifier(recording::recordingPlaybackProvider).pause();
}

} // namespace kivo::history
