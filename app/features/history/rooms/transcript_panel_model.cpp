/*
 * Derives what the panel shows from the watched transcript each time a property is read, keeping
 * only the host's inputs (voices, position, playing, query) and two flags of its own progress. A
 * new transcript or input emits the notify signal, and QML then reads the getters again. Position
 * has its own signal because it changes often and leaves the list of lines as it is. Each new
 * position also runs follow(), which tells the view when to scroll.
 */
#include "transcript_panel_model.h"

#include "core/recording/recording_rules.h"
#include "transcript_items.h"

#include "core/l10n/translation.h"
#include "core/session/session_providers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace kivo::history {

using namespace Qt::StringLiterals;

TranscriptPanelModel::TranscriptPanelModel(QObject* parent)
    : TranscriptPanelModel(state::Container::app(), parent)
{
}

TranscriptPanelModel::TranscriptPanelModel(state::Container* container, QObject* parent)
    : TranscriptWatch(container, parent)
{
    // you() reads the session on demand, so a change of session has to be announced here.
    if (m_container)
        emitOnChange(session::sessionProvider, &TranscriptPanelModel::changed);
}

QVariantMap TranscriptPanelModel::you() const
{
    std::optional<session::PhoneSession> s;
    if (m_container) {
        const auto value = m_container->read(session::sessionProvider);
        // Without a settled session the name falls back to "You", the username is empty and the
        // version 0.
        s = value.settled() ? *value.settled() : std::nullopt;
    }
    return {{u"name"_s, s ? s->displayName() : l10n::tr(u"You"_s)},
            {u"username"_s, s && s->profile ? s->profile->username : QString()},
            {u"version"_s, s && s->profile ? int(s->profile->avatarVersion) : 0}};
}

TranscriptPanelModel::~TranscriptPanelModel() = default;

void TranscriptPanelModel::transcriptChanged()
{
    // Line indexes belong to one state of the transcript. Forgetting the followed one lets the
    // next position announce its line again, even when the index is the same.
    m_followed = -1;
    Q_EMIT changed();
    Q_EMIT positionChanged();
}

void TranscriptPanelModel::setVoices(const QVariantList& voices)
{
    if (voices == m_voices)
        return;
    m_voices = voices;
    Q_EMIT changed();
}

void TranscriptPanelModel::setPosition(double ms)
{
    if (ms == m_position)
        return;
    m_position = ms;
    Q_EMIT positionChanged();
    follow();
}

void TranscriptPanelModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT changed();
}

TranscriptShown TranscriptPanelModel::shown() const
{
    const auto t = transcript();
    if (!t)
        return TranscriptShown::Nothing;
    const auto row = transcriptState(*t);
    // No row means there are lines to read. A hidden row still counts as a row, so it has to be
    // told apart from one that is to be drawn.
    return !row ? TranscriptShown::Lines : row->hidden ? TranscriptShown::Nothing : TranscriptShown::StateRow;
}

QVariantMap TranscriptPanelModel::stateRow() const
{
    const auto t = transcript();
    const auto row = t ? transcriptState(*t) : std::nullopt;
    if (!row)
        return {};
    // Title and action come as source texts and are translated here. The row's text is passed on
    // as it is: transcriptState has translated it, or it is the failure's reason.
    return {{u"icon"_s, row->icon}, {u"title"_s, l10n::tr(row->title)}, {u"text"_s, row->text},
            {u"action"_s, row->action.isEmpty() ? QString() : l10n::tr(row->action)}, {u"spinner"_s, row->spinner}};
}

QString TranscriptPanelModel::offer() const
{
    const auto t = transcript();
    return transcriptOffer(t ? t->estimate : std::nullopt);
}

QString TranscriptPanelModel::summary() const
{
    const auto t = transcript();
    return t ? t->summary : QString();
}

bool TranscriptPanelModel::summaryRtl() const { return recording::textDirectionOf(summary()) == Qt::RightToLeft; }

QVariantList TranscriptPanelModel::actions() const
{
    const auto t = transcript();
    return t ? actionItems(*t) : QVariantList{};
}

bool TranscriptPanelModel::summaryWriting() const
{
    const auto t = transcript();
    return t && t->summary.isEmpty() && (t->summaryStatus == u"queued"_s || t->summaryStatus == u"retry"_s);
}

QString TranscriptPanelModel::summaryRowTitle() const
{
    if (summaryWriting())
        return l10n::tr(u"Writing the summary…"_s);
    const auto t = transcript();
    return t && t->summary.isEmpty() && t->summaryStatus == u"waiting_credit"_s
        ? l10n::tr(u"Summary waiting for Kivo AI credit"_s)
        : QString();
}

QString TranscriptPanelModel::previewText() const
{
    const auto t = transcript();
    return t ? history::previewText(*t) : QString();
}

bool TranscriptPanelModel::previewRtl() const { return recording::textDirectionOf(previewText()) == Qt::RightToLeft; }

QString TranscriptPanelModel::previewCounts() const
{
    const auto t = transcript();
    return t ? transcriptCounts(*t) : QString();
}

QVariantList TranscriptPanelModel::lines() const
{
    QVariantList list;
    const auto t = transcript();
    if (!t)
        return list;
    const QList<KnownVoice> known = knownVoices(m_voices);
    // Each item keeps its index in the whole transcript, not its place in the filtered list, so it
    // stays comparable with currentLineIndex(). A query of spaces folds to an empty one and shows
    // every line.
    for (const int i : matchingLines(t->lines, searchFold(m_query)))
        list << lineItem(*t, i, known, m_voices);
    return list;
}

int TranscriptPanelModel::currentLineIndex() const
{
    const auto t = transcript();
    if (!t || m_position < 0)
        return -1;
    // Fractions of a millisecond are cut off; a pause between lines gives -1, like having no
    // position.
    return currentLine(t->lines, milliseconds(qint64(m_position))).value_or(-1);
}

void TranscriptPanelModel::follow()
{
    const int line = currentLineIndex();
    if (line < 0 || !m_playing || line == m_followed || !searchFold(m_query).isEmpty())
        return;
    m_followed = line;
    Q_EMIT followLine(line);
}

void TranscriptPanelModel::ask()
{
    if (!m_container || m_asking || kind().isEmpty())
        return;
    // Set before the request, because without a client requestTranscript calls back before it
    // returns; setting it afterwards would leave the panel asking for good. It also turns away a
    // second press while the first is under way.
    m_asking = true;
    Q_EMIT changed();
    // The answer may come after the panel is gone, hence the QPointer.
    requestTranscript(*m_container, {kind(), transcriptId()}, [alive = QPointer(this)](const QString& failure) {
        if (!alive)
            return;
        alive->m_asking = false;
        Q_EMIT alive->changed();
        if (!failure.isEmpty())
            Q_EMIT alive->failed(failure);
    });
}

void TranscriptPanelModel::copy()
{
    const auto t = transcript();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!t || !clipboard)
        return;
    // Lines of voices turned off are copied too, since the lookup takes only who speaks.
    clipboard->setText(transcriptCopyText(*t, voiceOfFor(knownVoices(m_voices))));
    Q_EMIT toast(l10n::tr(u"Transcript copied"_s), {});
}

} // namespace kivo::history
