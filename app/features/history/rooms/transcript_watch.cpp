/*
 * Setting either half of the key drops the old subscription and value, follows the provider once
 * both halves are non-empty, and tells the view.
 */
#include "transcript_watch.h"

namespace kivo::history {

TranscriptWatch::TranscriptWatch(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
}

TranscriptWatch::~TranscriptWatch() = default;

void TranscriptWatch::setKind(const QString& kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    watch();
}

void TranscriptWatch::setTranscriptId(const QString& id)
{
    if (id == m_id)
        return;
    m_id = id;
    watch();
}

void TranscriptWatch::watch()
{
    m_sub = {};
    m_value.reset();
    if (m_container && !m_kind.isEmpty() && !m_id.isEmpty()) {
        const auto& key = transcriptProvider({m_kind, m_id});
        m_sub = m_container->listen(key, [this](const auto& value) {
            // A settled value may itself hold no transcript; that case and an unsettled one both
            // end as none.
            m_value = value.settled() ? *value.settled() : std::nullopt;
            transcriptChanged();
        });
        // Taken by hand here, so that the two announcements below already find the present value
        // in transcript().
        const auto value = m_container->read(key);
        m_value = value.settled() ? *value.settled() : std::nullopt;
    }
    Q_EMIT keyChanged();
    transcriptChanged();
}

std::optional<api::Transcript> TranscriptWatch::transcript() const { return m_value; }

} // namespace kivo::history
