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
    if (m_container && !m_kind.isEmpty() && !m_id.isEmpty())
        m_sub = m_container->listen(transcriptProvider({m_kind, m_id}), [this](const auto&) { transcriptChanged(); });
    Q_EMIT keyChanged();
    transcriptChanged();
}

std::optional<api::Transcript> TranscriptWatch::transcript() const
{
    if (!m_container || m_kind.isEmpty() || m_id.isEmpty())
        return std::nullopt;
    const auto value = m_container->read(transcriptProvider({m_kind, m_id}));
    return value.settled() ? *value.settled() : std::nullopt;
}

} // namespace kivo::history
