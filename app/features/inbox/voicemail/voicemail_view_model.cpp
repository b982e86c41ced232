/*
 * Builds the voicemail or feedback list as day headings and cards, and carries out what the cards'
 * buttons and swipes ask for. follow() subscribes to the providers behind the current kind, and
 * each change there runs refresh(), which rebuilds m_items and from them the rows. Playback
 * changes skip that and only emit playbackChanged(). Actions take an item's id, look it up in
 * m_items and go to the server or another feature; the rows change only when a provider does.
 * Replies that arrive late check m_alive or a guarded pointer before touching the model.
 */
#include "voicemail_view_model.h"

#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/chat/chat_start.h"
#include "features/inbox/colleague_map.h"
#include "feedback_view_data.h"
#include "voice_card_actions.h"
#include "voicemail_view_actions.h"

#include "core/api/kivo_api.h"
#include "core/audio/clip_player.h"
#include "core/data/data_providers.h"
#include "core/navigation/navigation.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "features/calls/place_call.h"
#include "core/call_ui/texting.h"
#include "core/recording/recording_call.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPointer>

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

// One listed recording of either kind. refresh() fills it by position, so a field added or moved
// here must be matched in both of its push_back calls. Feedback leaves number empty, which is what
// turns off calling back and texting for it.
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

// refresh() adds these up to find the found card's offset and rowHeight() hands them out, so the
// view's rows must really have these heights.
constexpr double headingHeight = 44;
constexpr double cardHeight = 92;

QVariantList entries(const QList<VoiceActionEntry>& list, bool swipe)
{
    QVariantList out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const VoiceActionEntry& e = list[i];
        // On the swipe's leading side the first extra is green and the others take the tint;
        // on the trailing side heard or new is grey and delete red.
        QString color;
        // The action is tested before the position, so a delete or heard entry that comes first
        // keeps its own colour instead of turning green. Menu entries, with swipe false, get no
        // colour.
        if (swipe && e.action == VoiceAction::remove)
            color = u"#FF3B30"_s;
        else if (swipe && e.action == VoiceAction::toggleHeard)
            color = u"#8E8E93"_s;
        else if (swipe && i == 0)
            color = u"#34C759"_s;
        out.append(QVariantMap{{u"action"_s, actionName(e.action)}, {u"label"_s, l10n::tr(e.label)}, {u"icon"_s, e.icon},
            {u"destructive"_s, e.destructive}, {u"noFullSwipe"_s, e.noFullSwipe}, {u"color"_s, color}});
    }
    return out;
}

} // namespace

QVariantList VoiceListModel::listenersOf(const Item& it) const
{
    const session::SessionProfile profile = m_container->read(session::sessionProfileProvider);
    const QString me = profile.profile() ? profile.profile()->username : QString();
    const qint64 myVersion = profile.profile() ? profile.profile()->avatarVersion : 0;
    const auto directory = m_container->read(data::directoryProvider);
    // Until the directory has settled the map is empty; the directory subscription rebuilds the
    // rows when the people arrive.
    const ColleagueMap colleagues = directory.settled() ? colleagueMap(directory.settled()->people) : ColleagueMap();
    QVariantList out;
    for (const Listener& l : distinctListeners(it.listeners)) {
        out.append(QVariantMap{{u"name"_s, l.name}, {u"username"_s, l.username}, {u"at"_s, l.at},
            {u"version"_s, photoVersionOf(l.username, me, myVersion, colleagues)},
            // The words are translated and the digits localised by the view's text.
            {u"when"_s, l.at.isValid() && l.at.toSecsSinceEpoch() > 0 ? l10n::formatWhen(l.at) : QString()}});
    }
    return out;
}

VoiceListModel::VoiceListModel(QObject* parent)
    : VoiceListModel(state::Container::app(), parent)
{
}

VoiceListModel::VoiceListModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    follow();
}

// Marks the model dead before its members go, for the callbacks that hold m_alive weakly.
VoiceListModel::~VoiceListModel() { *m_alive = false; }

void VoiceListModel::setKind(const QString& kind)
{
    // Any value other than "feedback" means voicemail.
    const bool feedback = kind == "feedback"_L1;
    if (feedback == m_feedback)
        return;
    m_feedback = feedback;
    // Runs before the signal, so handlers of kindChanged already find the new kind's rows.
    follow();
    emit kindChanged();
}

void VoiceListModel::follow()
{
    // Dropping the old subscriptions first keeps the other kind's provider from refreshing this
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
    // Signing in or out changes the audio paths that refresh() builds.
    m_subs.push_back(m_container->listen(session::apiProvider, again));
    // The listeners' faces show the pictures of the directory and of the user's own profile;
    // "Message" needs the server's SMS channels.
    m_subs.push_back(m_container->listen(data::directoryProvider, again));
    m_subs.push_back(m_container->listen(session::sessionProfileProvider, again));
    m_subs.push_back(m_container->listen(startChannelsProvider, again));
    // Playback can change many times during one clip, so it only tells the view to ask playback()
    // again and leaves the rows as they are.
    auto played = [this](const auto&) { emit playbackChanged(); };
    m_subs.push_back(m_container->listen(recording::recordingPlaybackProvider, played));
    m_subs.push_back(m_container->listen(audio::clipPlayerProvider, played));
    // Reports a clip's start by clip id, not item id; started() finds the item it belongs to.
    m_starts = std::make_unique<ClipStartWatch>(*m_container, [this](const QString& clipId) { started(clipId); });
    refresh();
}

void VoiceListModel::refresh()
{
    const InboxPicks picks = m_container->read(inboxStateProvider);
    const bool signedIn = m_container->read(session::apiProvider) != nullptr;
    m_items.clear();
    // Reset here because only the voicemail branch sets it, and the feedback list has no focus.
    m_focused = false;
    std::optional<QString> found;
    if (m_feedback) {
        const state::AsyncValue<FeedbackData> v = m_container->read(feedbackProvider);
        found = picks.feedbackFound;
        // The feedback list gives way to its failure on every failed load, kept rows or not.
        const bool shows = v.settled() && !v.hasError();
        if (shows) {
            for (const FeedbackItem& f : listedFeedback(v.settled()->recordings, {picks.feedbackNewOnly, picks.feedbackBox, found})) {
                const QString path = (signedIn ? api::KivoApi::feedbackAudioPath(f.id) : QString()) + u"?preview=1"_s;
                m_items.push_back({f.id, feedbackClipId(f.id), path, f.boxName, f.flowName, f.createdAt, f.duration,
                                   f.isNew, false, {}, f.shareId, f.listenedBy});
            }
        }
        m_listState = widgets::listStateOf(shows, v.hasError(), m_items.empty());
        if (m_listState == widgets::ListState::Failed)
            m_error = v.errorMessage();
    } else {
        const state::AsyncValue<QList<api::Voicemail>> v = m_container->read(data::voicemailProvider);
        found = picks.voicemailFound;
        // Unlike feedback, only settled() is asked, so rows kept from an earlier load stay in
        // m_items after a failed one.
        if (const QList<api::Voicemail>* all = v.settled()) {
            m_focused = focusShown(*all, picks.voicemailFocus);
            const auto ext = [](const QString& mailbox) { return l10n::tr(u"Ext. "_s + mailbox); };
            for (const api::Voicemail& m :
                 listedVoicemails(*all, {picks.voicemailNewOnly, picks.voicemailMailbox, picks.voicemailFocus, found})) {
                const VoicemailLines lines = voicemailLines(m, ext);
                const QString path = (signedIn ? api::KivoApi::voicemailAudioPath(m.id) : QString()) + u"?preview=1"_s;
                m_items.push_back({m.id, voicemailClipId(m.id), path, lines.title, lines.subtitle, m.timestamp,
                                   m.duration, m.isNew, m.internal, m.callerNumber, m.shareId, m.listenedBy});
            }
        }
        m_listState = widgets::listStateOf(v, !v.settled() || v.settled()->isEmpty(), m_items.empty());
        if (m_listState == widgets::ListState::Failed)
            m_error = v.errorMessage();
    }

    m_rows.clear();
    m_foundRow = -1;
    m_foundOffset = 0;
    // Kept even when the item is not among the rows; m_foundRow then stays -1.
    m_foundId = found.value_or(QString());
    double offset = 0;
    // Grouping works on indexes into m_items, so each entry leads back to its item without copying
    // it.
    QList<int> order;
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
        if (found && it.id == *found) {
            // The row index counts headings as well as cards. With a heading, two cards, another
            // heading and then the found card, the row is 4 and the offset 44 + 92 + 92 + 44 =
            // 272, the top of that card.
            m_foundRow = int(m_rows.size());
            m_foundOffset = offset;
        }
        // The duration goes out in milliseconds, so 75 seconds become 75000.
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
            {u"listeners"_s, listenersOf(it)},
        });
        offset += cardHeight;
    }
    emit changed();
}

// The pointer leads into m_items and is good only until the next refresh(). Null means the id is
// no longer listed.
const VoiceListModel::Item* VoiceListModel::item(const QString& id) const
{
    for (const Item& i : m_items)
        if (i.id == id)
            return &i;
    return nullptr;
}

QString VoiceListModel::clipError() const
{
    if (!m_container)
        return {};
    const recording::Playback p = m_container->read(recording::recordingPlaybackProvider);
    // The player is shared, so its error counts only if the failed recording is one of this list's
    // clips.
    if (p.error && p.call) {
        for (const Item& it : m_items)
            if (it.clipId == p.call->id)
                return l10n::tr(*p.error);
    }
    // The greetings play through the clip player, which keeps its last failure for this list.
    const audio::ClipState clip = m_container->read(audio::clipPlayerProvider);
    return !m_feedback && clip.error ? l10n::tr(*clip.error) : QString();
}

VoiceClip VoiceListModel::clipOf(const Item& it) const
{
    const QString kind = m_feedback ? u"Feedback"_s : u"Voicemail"_s;
    // A recording without a title goes to the player under the translated name of its kind.
    const QString title = it.title.isEmpty() ? l10n::tr(kind) : it.title;
    return {it.clipId, it.audioPath, kind, title, it.subtitle, it.time, it.duration};
}

QVariant VoiceListModel::record(const QString& id) const
{
    const Item* it = item(id);
    // An id that is not listed gives an invalid QVariant.
    return it ? recording::recordingCallValue(voiceClipRecord(clipOf(*it))) : QVariant();
}

QVariantMap VoiceListModel::playback(const QString& clipId) const
{
    const CardPlayback p = cardPlayback(m_container->read(recording::recordingPlaybackProvider), clipId);
    return {{u"mine"_s, p.mine}, {u"playing"_s, p.playing}, {u"loading"_s, p.loading}, {u"progress"_s, p.progress}};
}

void VoiceListModel::play(const QString& id)
{
    if (const Item* it = item(id))
        toggleVoiceClip(*m_container, clipOf(*it));
}

ActionHooks VoiceListModel::hooks()
{
    // Server replies can outlive the model. The flag is held weakly so that a pending reply does
    // not keep it alive, and `failed` is emitted only while it still exists.
    std::weak_ptr<bool> alive = m_alive;
    return {[alive] { return !alive.expired() && *alive.lock(); }, [this, alive](const QString& message) {
                if (!alive.expired())
                    emit failed(message);
            }};
}

void VoiceListModel::started(const QString& clipId)
{
    // Clips from elsewhere match no item and are ignored. isNew is the value from the last refresh
    // and decides whether a refused report turns into "mark_read".
    for (const Item& it : m_items)
        if (it.clipId == clipId)
            return recordingListened(*m_container, m_feedback ? RecordingKind::feedback : RecordingKind::voicemail, it.id,
                                     it.isNew, hooks());
}

void VoiceListModel::toggleHeard(const QString& id)
{
    if (const Item* it = item(id))
        recordingAction(*m_container, m_feedback ? RecordingKind::feedback : RecordingKind::voicemail, id,
                        it->isNew ? u"mark_read"_s : u"mark_unread"_s, hooks());
}

void VoiceListModel::remove(const QString& id)
{
    // Needs nothing from the item, so there is no lookup. The card stays until the server confirms
    // and the list reloads.
    recordingAction(*m_container, m_feedback ? RecordingKind::feedback : RecordingKind::voicemail, id, u"delete"_s, hooks());
}

void VoiceListModel::callBack(const QString& id)
{
    // Internal callers can be called back too; only texting leaves them out.
    if (const Item* it = item(id); it && !it->number.isEmpty())
        calls::placeCall(*m_container, it->number);
}

void VoiceListModel::copyId(const QString& id)
{
    if (const Item* it = item(id); it && !it->shareId.isEmpty())
        QGuiApplication::clipboard()->setText(it->shareId);
}

QVariantMap VoiceListModel::actions(const QString& id) const
{
    const Item* it = item(id);
    if (!it)
        return {};
    // Feedback never asks about SMS, as its items have no number to text.
    const VoiceCardFacts facts{it->number, it->internal, !m_feedback && canSendSms(*m_container), it->shareId, it->isNew};
    return {{u"menu"_s, entries(voiceMenu(facts), false)}, {u"leading"_s, entries(voiceExtras(facts), true)},
            {u"trailing"_s, entries(voiceTrailing(facts), true)}};
}

void VoiceListModel::run(const QString& id, const QString& action)
{
    const Item* it = item(id);
    if (!it)
        return;
    // The names come from actionName(), which also wrote them into the entries, so the two cannot
    // drift apart. A name that matches nothing does nothing.
    if (action == actionName(VoiceAction::callBack)) {
        callBack(id);
    } else if (action == actionName(VoiceAction::message)) {
        message(*it);
    } else if (action == actionName(VoiceAction::copyId)) {
        copyId(id);
        emit toast(m_feedback ? u"Feedback ID copied"_s : u"Voicemail ID copied"_s, {});
    } else if (action == actionName(VoiceAction::fullSize)) {
        emit fullSizeAsked(id);
    } else if (action == actionName(VoiceAction::toggleHeard)) {
        toggleHeard(id);
    } else if (action == actionName(VoiceAction::remove)) {
        remove(id);
    }
}

void VoiceListModel::message(const Item& it)
{
    if (it.number.isEmpty() || it.internal || m_feedback)
        return;
    // Without loaded channels there is nothing to send from, so the request ends here.
    const auto channels = startChannelsOf(*m_container, m_container->read(session::apiProvider));
    if (!channels || channels->isEmpty())
        return;
    const call_ui::SmsStart start = call_ui::smsStart(*channels);
    // An empty channel means the user has to choose: the view gets the choices, and textFrom()
    // takes the chosen one with the same id. Otherwise the text starts at once.
    if (start.channel.isEmpty())
        emit smsChannelAsked(it.id, start.choices);
    else
        textFrom(it.id, start.channel);
}

void VoiceListModel::textFrom(const QString& id, const QString& channel)
{
    // Looked up again because the list may have been rebuilt while the user was choosing a
    // channel.
    const Item* it = item(id);
    if (!it || it->number.isEmpty() || channel.isEmpty())
        return;
    std::weak_ptr<bool> alive = m_alive;
    textNumber(*m_container, it->number, channel, [this, alive](const QString& failure) {
        // An empty failure text means it worked, so nothing is shown.
        if (!alive.expired() && !failure.isEmpty())
            emit failed(failure);
    });
}

void VoiceListModel::reload(const QJSValue& done)
{
    reload([done]() mutable {
        // The view may pass no function; the reload then simply ends without a callback.
        if (done.isCallable())
            done.call();
    });
}

void VoiceListModel::reload(std::function<void()> done)
{
    if (!m_container)
        return;
    // If the list is closed during the reload, the callback is dropped with it.
    QPointer<VoiceListModel> self(this);
    auto finished = [self, done = std::move(done)](std::exception_ptr) {
        // A failure shows in the list's own state; the pull only stops waiting.
        if (self && done)
            done();
    };
    if (m_feedback)
        navigation::refetch(*m_container, feedbackProvider, std::move(finished));
    else
        navigation::reloadSection(*m_container, navigation::AppSection::voicemail, std::move(finished));
}

double VoiceListModel::rowHeight(int row) const
{
    // An index outside the rows, such as one left over from a longer list, has height 0.
    if (row < 0 || row >= m_rows.size())
        return 0;
    return m_rows[row].toMap().value(u"row"_s) == u"day"_s ? headingHeight : cardHeight;
}

// No refresh() is needed here: the change to the picks comes back through the inboxStateProvider
// subscription.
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
    // Clearing the found id refreshes the list through its subscription, which sets m_foundRow
    // back to -1, so the card is not marked as found again. Each kind has its own found id, and
    // only the shown one is cleared.
    auto& s = m_container->notifier(inboxStateProvider);
    if (m_feedback)
        s.clearFeedbackFound();
    else
        s.clearVoicemailFound();
}

} // namespace kivo::inbox
