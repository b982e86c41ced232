/*
 * Feeds one list of voice cards, voicemail or feedback, to the view and carries out the cards'
 * actions. follow subscribes to the sources of the chosen kind, and each change of data, picks or
 * session runs refresh, which rebuilds the items and then the rows with their day headings. The
 * actions look an item up by id and work on the shared providers, so their effects come back
 * through the same subscriptions rather than by editing the rows.
 */
#include "voicemail_view_model.h"

#include "feedback_view_data.h"
#include "voicemail_view_actions.h"

#include "core/api/kivo_api.h"
#include "core/data/data_providers.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "features/calls/place_call.h"
#include "features/recents/recording_call.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

// The common shape of a voicemail and a feedback recording, so that rows, playback and actions
// need not know the kind. Its fields are filled by position in refresh, so their order matters
// there.
struct VoiceListModel::Item {
    QString id;
    QString clipId;
    QString audioPath;
    QString title;
    QString subtitle;
    QDateTime time;
    std::chrono::seconds duration{0};
    bool isNew = false;
    bool internal = false;
    QString number;
    QString shareId;
    QList<Listener> listeners;
};

namespace {

// These heights only serve to work out the found card's offset, so they have to agree with what
// the view draws.
constexpr double headingHeight = 44;
constexpr double cardHeight = 92;

QVariantList listenersOf(const QList<Listener>& list)
{
    QVariantList out;
    for (const Listener& l : list)
        out.append(QVariantMap{{u"name"_s, l.name}, {u"username"_s, l.username}, {u"at"_s, l.at}});
    return out;
}

} // namespace

VoiceListModel::VoiceListModel(QObject* parent)
    : VoiceListModel(state::Container::app(), parent)
{
}

VoiceListModel::VoiceListModel(state::Container* container, QObject* parent)
    : QObject(parent)
    , m_container(container)
{
    follow();
}

// Callbacks of actions still under way look at this flag before they touch the model.
VoiceListModel::~VoiceListModel() { *m_alive = false; }

void VoiceListModel::setKind(const QString& kind)
{
    // Any other text than "feedback" selects voicemail.
    const bool feedback = kind == "feedback"_L1;
    if (feedback == m_feedback)
        return;
    m_feedback = feedback;
    follow();
    emit kindChanged();
}

void VoiceListModel::follow()
{
    // Dropping the old subscriptions first keeps the former kind's source from refreshing this
    // list after a switch.
    m_subs.clear();
    if (!m_container)
        return;
    auto again = [this](const auto&) { refresh(); };
    if (m_feedback)
        m_subs.push_back(m_container->listen(feedbackProvider, again));
    else
        m_subs.push_back(m_container->listen(data::voicemailProvider, again));
    m_subs.push_back(m_container->listen(inboxStateProvider, again));
    m_subs.push_back(m_container->listen(session::apiProvider, again));
    // Playback has its own signal, because position updates come often and must not rebuild the
    // rows.
    m_subs.push_back(m_container->listen(recents::recordingPlaybackProvider, [this](const auto&) { emit playbackChanged(); }));
    // A new watch takes a clip that is playing now as known, so switching the kind does not report
    // it as listened to again.
    m_starts = std::make_unique<ClipStartWatch>(*m_container, [this](const QString& clipId) { started(clipId); });
    refresh();
}

void VoiceListModel::refresh()
{
    const InboxPicks picks = m_container->read(inboxStateProvider);
    const bool signedIn = m_container->read(session::apiProvider) != nullptr;
    m_items.clear();
    m_focused = false;
    std::optional<QString> found;
    if (m_feedback) {
        const state::AsyncValue<FeedbackData> v = m_container->read(feedbackProvider);
        found = picks.feedbackFound;
        // For feedback an error wins over recordings loaded earlier. The voicemail branch asks for
        // settled data first and shows an error only when there is none.
        if (v.hasError()) {
            m_status = u"error"_s;
            m_error = v.errorMessage();
        } else if (!v.settled() || (v.isLoading() && !v.hasData())) {
            m_status = u"loading"_s;
        } else {
            for (const FeedbackItem& f : listedFeedback(v.settled()->recordings, {picks.feedbackNewOnly, picks.feedbackBox, found})) {
                // Signed out, the path is just the query part and names no recording.
                const QString path = (signedIn ? api::KivoApi::feedbackAudioPath(f.id) : QString()) + u"?preview=1"_s;
                m_items.push_back({f.id, feedbackClipId(f.id), path, f.boxName, f.flowName, f.createdAt, f.duration,
                                   f.isNew, false, {}, f.shareId, f.listenedBy});
            }
            // Feedback has no separate state for a filter that matches nothing: no recordings and
            // no matches both give "empty".
            m_status = m_items.empty() ? u"empty"_s : u"list"_s;
        }
    } else {
        const state::AsyncValue<QList<api::Voicemail>> v = m_container->read(data::voicemailProvider);
        found = picks.voicemailFound;
        if (const QList<api::Voicemail>* all = v.settled()) {
            // The focus is checked against the whole list, before the filters shorten it.
            m_focused = focusShown(*all, picks.voicemailFocus);
            const auto ext = [](const QString& mailbox) { return l10n::tr(u"Ext. "_s + mailbox); };
            for (const api::Voicemail& m :
                 listedVoicemails(*all, {picks.voicemailNewOnly, picks.voicemailMailbox, picks.voicemailFocus, found})) {
                const VoicemailLines lines = voicemailLines(m, ext);
                const QString path = (signedIn ? api::KivoApi::voicemailAudioPath(m.id) : QString()) + u"?preview=1"_s;
                m_items.push_back({m.id, voicemailClipId(m.id), path, lines.title, lines.subtitle, m.timestamp,
                                   m.duration, m.isNew, m.internal, m.callerNumber, m.shareId, m.listenedBy});
            }
            // "empty" means there are no voicemails at all; "noMatch" means that the picks hide
            // those there are.
            m_status = all->isEmpty() ? u"empty"_s : m_items.empty() ? u"noMatch"_s : u"list"_s;
        } else if (v.hasError()) {
            m_status = u"error"_s;
            m_error = v.errorMessage();
        } else {
            m_status = u"loading"_s;
        }
    }

    m_rows.clear();
    m_foundRow = -1;
    m_foundOffset = 0;
    m_foundId = found.value_or(QString());
    double offset = 0;
    QList<int> order;
    // Grouping works on indexes, so items are not copied and each card entry leads straight back
    // to its item.
    for (int i = 0; i < int(m_items.size()); ++i)
        order.append(i);
    const auto grouped = l10n::groupByDay<int>(order, [this](const int& i) { return m_items[size_t(i)].time; });
    for (const auto& entry : grouped) {
        if (const auto* day = std::get_if<l10n::DayHeading>(&entry)) {
            m_rows.append(QVariantMap{{u"row"_s, u"day"_s}, {u"label"_s, day->label}});
            offset += headingHeight;
            continue;
        }
        const Item& it = m_items[size_t(std::get<int>(entry))];
        // The offset is taken before this card's height is added, so it is the card's top edge.
        // With heading, card, heading above it, the found card is row 3 at 44 + 92 + 44 = 180.
        if (found && it.id == *found) {
            m_foundRow = int(m_rows.size());
            m_foundOffset = offset;
        }
        // The keys are the names the view reads. The duration goes from whole seconds to
        // milliseconds, so 7 s becomes 7000.
        m_rows.append(QVariantMap{
            {u"row"_s, u"card"_s},
            {u"id"_s, it.id},
            {u"clipId"_s, it.clipId},
            {u"title"_s, it.title},
            {u"subtitle"_s, it.subtitle},
            {u"time"_s, it.time},
            {u"durationMs"_s, qint64(it.duration.count()) * 1000},
            {u"isNew"_s, it.isNew},
            {u"internal"_s, it.internal},
            {u"number"_s, it.number},
            {u"canCallBack"_s, !it.number.isEmpty()},
            {u"shareId"_s, it.shareId},
            {u"listeners"_s, listenersOf(it.listeners)},
        });
        offset += cardHeight;
    }
    // Sent after rows, status and found position are all in place, so a reader never meets a mix
    // of old and new.
    emit changed();
}

const VoiceListModel::Item* VoiceListModel::item(const QString& id) const
{
    // The pointer is good only until the next refresh, which clears the items.
    for (const Item& i : m_items)
        if (i.id == id)
            return &i;
    return nullptr;
}

QString VoiceListModel::clipError() const
{
    if (!m_container)
        return {};
    const recents::Playback p = m_container->read(recents::recordingPlaybackProvider);
    if (!p.error || !p.call)
        return {};
    // The player is shared with other recordings, so its error shows here only if the failed clip
    // is in this list.
    for (const Item& it : m_items)
        if (it.clipId == p.call->id)
            return l10n::tr(*p.error);
    return {};
}

VoiceClip VoiceListModel::clipOf(const Item& it) const
{
    const QString kind = m_feedback ? u"Feedback"_s : u"Voicemail"_s;
    // A recording without a title goes by its translated kind, so the player has something to
    // show.
    const QString title = it.title.isEmpty() ? l10n::tr(kind) : it.title;
    return {it.clipId, it.audioPath, kind, title, it.subtitle, it.time, it.duration};
}

QVariant VoiceListModel::record(const QString& id) const
{
    const Item* it = item(id);
    return it ? recents::recordingCallValue(voiceClipRecord(clipOf(*it))) : QVariant();
}

QVariantMap VoiceListModel::playback(const QString& clipId) const
{
    const CardPlayback p = cardPlayback(m_container->read(recents::recordingPlaybackProvider), clipId);
    return {{u"mine"_s, p.mine}, {u"playing"_s, p.playing}, {u"loading"_s, p.loading}, {u"progress"_s, p.progress}};
}

void VoiceListModel::play(const QString& id)
{
    if (const Item* it = item(id))
        toggleVoiceClip(*m_container, clipOf(*it));
}

ActionHooks VoiceListModel::hooks()
{
    // An action can finish after the model is gone. The weak pointer does not prolong the flag's
    // life, so once it has expired the hooks leave this alone.
    std::weak_ptr<bool> alive = m_alive;
    return {[alive] { return !alive.expired() && *alive.lock(); }, [this, alive](const QString& message) {
                if (!alive.expired())
                    emit failed(message);
            }};
}

void VoiceListModel::started(const QString& clipId)
{
    // The watch reports every clip that starts in the shared player; one that is not in this list
    // is ignored. The item's isNew goes along with the report.
    for (const Item& it : m_items)
        if (it.clipId == clipId)
            return recordingListened(*m_container, m_feedback ? RecordingKind::feedback : RecordingKind::voicemail, it.id,
                                     it.isNew, hooks());
}

void VoiceListModel::toggleHeard(const QString& id)
{
    // The direction comes from the item as last loaded: a new one is marked read, a heard one
    // unread.
    if (const Item* it = item(id))
        recordingAction(*m_container, m_feedback ? RecordingKind::feedback : RecordingKind::voicemail, id,
                        it->isNew ? u"mark_read"_s : u"mark_unread"_s, hooks());
}

void VoiceListModel::remove(const QString& id)
{
    // Deleting needs nothing from the item, so unlike the other actions it goes out even if the id
    // has left the list.
    recordingAction(*m_container, m_feedback ? RecordingKind::feedback : RecordingKind::voicemail, id, u"delete"_s, hooks());
}

void VoiceListModel::callBack(const QString& id)
{
    // An item without a number, as all feedback items are, places no call.
    if (const Item* it = item(id); it && !it->number.isEmpty())
        calls::placeCall(*m_container, it->number);
}

void VoiceListModel::copyId(const QString& id)
{
    if (const Item* it = item(id); it && !it->shareId.isEmpty())
        QGuiApplication::clipboard()->setText(it->shareId);
}

void VoiceListModel::showAll() { m_container->notifier(inboxStateProvider).setVoicemailFocus(std::nullopt); }

void VoiceListModel::retry()
{
    if (m_feedback)
        m_container->invalidate(feedbackProvider);
    else
        m_container->invalidate(data::voicemailProvider);
}

void VoiceListModel::flashDone()
{
    // Clearing the found id changes the picks, and the refresh that follows sets the found row
    // back to -1, so the card does not flash again.
    auto& s = m_container->notifier(inboxStateProvider);
    if (m_feedback)
        s.clearFeedbackFound();
    else
        s.clearVoicemailFound();
}

} // namespace kivo::inbox
