/*
 * Drives one open conversation: it keeps a timeline of loaded pages and pending sends and turns it
 * into the rows the view draws. Setting the conversation id resets that state, shows the page
 * remembered from before, if there is one, and asks for the newest. Updates from the list, the
 * directory, the sends and paging change the timeline or the facts around it and then go through
 * rebuild, which rewrites the rows and may mark the chat read. Replies for the newest page are
 * dropped when a later load or another conversation has overtaken them.
 */
#include "chat_screen_model.h"

#include "chat_bubble_look.h"
#include "chat_bubble_status.h"
#include "chat_providers.h"
#include "chat_composer_rules.h"
#include "chat_drafts.h"
#include "chat_search.h"
#include "chat_sends.h"
#include "chat_texts.h"
#include "chat_source.h"
#include "features/inbox/inbox_state.h"
#include "core/data/data_providers.h"
#include "core/data/kivo_topics.h"
#include "core/data/server_link.h"
#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "core/state/clock.h"
#include "features/calls/place_call.h"
#include "features/inbox/inbox_log.h"

#include <QDateTime>
#include <QJSEngine>
#include <QQmlEngine>

namespace kivo::inbox {

namespace {

// All or nothing: one message that cannot be read rejects the whole page, so the timeline gets no
// page with a hole in it. No items at all give an empty list, which is a valid page and not a
// failure.
std::optional<QList<ChatMessage>> parse(const QList<QJsonObject>& items)
{
    QList<ChatMessage> out;
    try {
        for (const QJsonObject& o : items)
            out.append(ChatMessage::fromJson(o));
    } catch (const std::exception& e) {
        qCWarning(inboxLog) << "a chat page could not be read:" << e.what();
        return std::nullopt;
    }
    return out;
}

} // namespace

ChatScreenModel::ChatScreenModel(QObject* parent)
    : ChatScreenModel(state::Container::app(), parent)
{
}

ChatScreenModel::ChatScreenModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
    , m_openIn(container)
    , m_timeline(me())
{
    // The search calls these functions when it needs them, so it follows later changes of
    // conversation, client and loaded messages without being told.
    m_search = new ChatSearchModel(container, ChatSearchModel::Screen{
        .source = [this] { return client(); },
        .conversation = [this] { return m_id; },
        .me = [this] { return me(); },
        .onHand = [this](const QString& q) {
            return searchLoaded(m_timeline.pagedMessages(), m_timeline.latestMessages(), q);
        }}, this);
    connect(m_search, &ChatSearchModel::failed, this, &ChatScreenModel::failed);
    if (!m_container)
        return;
    listen(chatDraftsProvider, [this](const auto&) { readDraft(); });
    // Sends of this conversation, from this screen or from elsewhere, show as its own.
    listen(chatSendsProvider, [this](const QList<OutgoingText>& sends) { followSends(sends); });
    listen(data::kivoTopicsProvider, [this](const data::TopicCounts& counts) {
        const int inbox = counts.value(QStringLiteral("inbox")), connected = counts.value(QStringLiteral("connected"));
        // The counts of other topics arrive here too, so only a move of these two asks for the
        // newest page. With "inbox" going from 4 to 5 it loads; with both unchanged it does not.
        // The counts are kept even while no conversation is set, so an old change does not cause a
        // load later.
        const bool news = inbox != m_inboxCount || connected != m_connectedCount;
        m_inboxCount = inbox;
        m_connectedCount = connected;
        if (news && !m_id.isEmpty())
            loadLatest();
    }, true);
    // The header comes from the conversation list the Inbox holds, and the people's pictures
    // and presence from the directory.
    listen(chatConversationsProvider, [this](const auto&) { followConversation(); });
    listen(data::directoryProvider, [this](const auto&) { followDirectory(); });
    followDirectory();
    // A server that cannot be reached is said at once, above the messages, whatever this
    // screen last fetched; the composer stays free to write in.
    listen(data::serverLinkProvider, [this](const data::ServerLink& link) {
        const QString problem = link.reachable ? QString() : link.problem;
        if (problem == m_serverProblem)
            return;
        m_serverProblem = problem;
        Q_EMIT changed();
    }, true);
}

ChatScreenModel::~ChatScreenModel()
{
    // A draft still waiting for its pause goes to the server now.
    if (m_openIn && !m_id.isEmpty())
        m_openIn->notifier(chatDraftsProvider).flush(m_id);
    // Another screen may have opened meanwhile (the split view switching chats): only our own
    // conversation is cleared, so the open chat stays named while a newcomer shows.
    if (m_openIn && !m_id.isEmpty())
        m_openIn->notifier(openChatProvider).clearIf(m_id);
}

std::shared_ptr<ChatSource> ChatScreenModel::client() const
{
    if (!m_container)
        return nullptr;
    auto source = m_container->read(chatSourceProvider);
    // A source that is not ready counts as none, so callers need a single null check. me() does
    // not ask for readiness and answers as soon as there is a source.
    return source && source->ready() ? source : nullptr;
}

QString ChatScreenModel::me() const
{
    const auto source = m_container ? m_container->read(chatSourceProvider) : nullptr;
    return source ? source->me() : QString();
}

void ChatScreenModel::setConversationId(const QString& id)
{
    if (id == m_id)
        return;
    // The former conversation is released and its draft flushed while m_id still names it.
    if (m_openIn && !m_id.isEmpty()) {
        m_openIn->notifier(openChatProvider).clearIf(m_id);
        m_openIn->notifier(chatDraftsProvider).flush(m_id);
    }
    m_id = id;
    if (m_openIn && !m_id.isEmpty())
        m_openIn->notifier(openChatProvider).set(m_id);
    qCDebug(inboxLog).noquote() << "chat screen open" << m_id;
    readDraft();
    // A new timeline drops the former conversation's pages and pending rows. m_taken has to be
    // emptied with it: followSends below skips sends it has already taken, so with old entries
    // left, a send still running would get no row in the new timeline.
    m_timeline = ChatTimeline(me());
    m_taken.clear();
    m_flying.clear();
    m_highlight.reset();
    m_search->closeSearch();
    m_conversation = {};
    // Until the list supplies the conversation only its id is known, so a chat the list lacks
    // shows nothing of the former one in its header.
    m_conversation.id = id;
    m_problem.clear();
    // What this conversation showed before in this session shows again at once.
    if (m_container && !m_id.isEmpty()) {
        const auto shown = m_container->read(shownChatPagesProvider);
        if (const auto page = shown.constFind(m_id); page != shown.constEnd())
            m_timeline.setLatest(*page);
    }
    followConversation();
    updateHeader();
    followSends(m_container->read(chatSendsProvider));
    rebuild();
    loadLatest();
}

void ChatScreenModel::followConversation()
{
    if (!m_container || m_id.isEmpty())
        return;
    // A failed reload keeps the list it had: the header stays what it was.
    const auto list = m_container->read(chatConversationsProvider);
    if (!list.settled())
        return;
    for (const ChatConversation& c : *list.settled()) {
        // A conversation equal to the one held is skipped, so a list reload that changed nothing
        // here leaves the rows alone.
        if (c.id != m_id || c == m_conversation)
            continue;
        m_conversation = c;
        updateHeader();
        rebuild();
    }
}

void ChatScreenModel::followDirectory()
{
    const auto directory = m_container->read(data::directoryProvider);
    if (!directory.settled())
        return;
    m_colleagues = colleagueMap(directory.settled()->people);
    updateHeader();
    rebuild();
}

void ChatScreenModel::updateHeader()
{
    // The header draws on the conversation, the directory and the loaded messages, so whoever
    // changes one of these calls this method.
    m_header = chatHeaderFacts(m_conversation, m_colleagues, m_timeline.messages());
    Q_EMIT conversationChanged();
}

void ChatScreenModel::readDraft()
{
    const ChatDraftMap drafts = m_container->read(chatDraftsProvider);
    const QString body = drafts.contains(m_id) ? drafts.value(m_id).body : QString();
    if (body == m_draft)
        return;
    m_draft = body;
    Q_EMIT draftChanged();
}

void ChatScreenModel::writeDraft(const QString& text)
{
    if (m_container && !m_id.isEmpty())
        m_container->notifier(chatDraftsProvider).write(m_id, text);
}

bool ChatScreenModel::takesDraft(bool composerFocused, const QString& composerText) const
{
    // Text being typed must not be overwritten by a draft that comes in meanwhile. A composer
    // without focus takes the draft, and so does a focused one holding nothing but blanks.
    return !composerFocused || composerText.trimmed().isEmpty();
}

void ChatScreenModel::composerFocused() const
{
    qCDebug(inboxLog).noquote() << "chat composer focused" << m_id;
}

QString ChatScreenModel::title() const
{
    return chatTitle(m_conversation);
}

QString ChatScreenModel::subtitle() const
{
    if (!m_conversation.channelName.isEmpty())
        return m_conversation.channelName;
    // The user is not among the participants counted here, hence the one added below: three others
    // show as 4 people, while one or none gives no subtitle.
    const auto others = m_conversation.participants.size();
    if (m_conversation.direct || others < 2)
        return {};
    return l10n::localDigits(QString::number(others + 1)) + u' ' + l10n::tr(QStringLiteral("people"));
}

qint64 ChatScreenModel::anchorKey() const
{
    const auto anchor = m_timeline.anchor();
    return anchor ? m_timeline.identityOf(*anchor) : -1;
}

void ChatScreenModel::loadLatest()
{
    const auto api = client();
    if (!api || m_id.isEmpty())
        return;
    // Each load outdates the ones still on their way: when loads 4 and 5 overlap, the reply to 4
    // is dropped even if it comes last. The id is compared as well, because a switch of
    // conversation without a ready client returns above and leaves the generation unchanged.
    const quint64 generation = ++m_latestGeneration;
    api->page(m_id, {}, api::guarded<api::ChatPage>(this, [this, generation, id = m_id](api::ApiResult<api::ChatPage> r) {
        if (generation != m_latestGeneration || id != m_id)
            return;
        // A failed reload keeps the page that is shown, and says what is wrong until a load
        // succeeds.
        const auto messages = r.ok() ? parse(r.value().messages) : std::nullopt;
        if (!messages) {
            // A reply that arrived but could not be read carries no error of its own, so it gets a
            // fixed text.
            m_problem = r.ok() ? QStringLiteral("Chat is not available") : r.error().message();
            Q_EMIT changed();
            return;
        }
        m_problem.clear();
        const LatestChatPage page{*messages, hasOlder(r.value())};
        m_timeline.setLatest(page);
        if (m_container)
            m_container->notifier(shownChatPagesProvider).remember(m_id, page);
        updateHeader();
        rebuild();
    }));
}

void ChatScreenModel::retry()
{
    loadLatest();
    // The header and title come from the conversation list, so that is fetched again along with
    // the messages.
    if (m_container)
        m_container->invalidate(chatConversationsProvider);
}

void ChatScreenModel::close()
{
    // Only the shared selection is cleared; this model keeps its conversation until it is given
    // another id or destroyed.
    if (m_container)
        m_container->notifier(selectedChatProvider).set(std::nullopt);
}

void ChatScreenModel::call()
{
    if (m_container && !m_header.callNumber.isEmpty())
        calls::placeCall(*m_container, m_header.callNumber);
}

QVariantMap ChatScreenModel::seenBy(qint64 messageId) const
{
    const auto people = [](const QList<SeenPerson>& list) {
        QVariantList out;
        for (const SeenPerson& p : list) {
            out.append(QVariantMap{{QStringLiteral("name"), p.name}, {QStringLiteral("username"), p.username},
                {QStringLiteral("version"), p.version},
                // English words and ASCII digits: the sheet's text translates them.
                {QStringLiteral("when"), p.at >= 1 ? l10n::formatWhen(QDateTime::fromSecsSinceEpoch(p.at)) : QString()}});
        }
        return out;
    };
    for (const ChatMessage& m : m_timeline.messages()) {
        if (m.id != messageId)
            continue;
        const SeenSheet sheet = seenSheet(m, m_conversation, me(), m_colleagues);
        return {{QStringLiteral("readers"), people(sheet.readers)}, {QStringLiteral("notSeen"), people(sheet.notSeen)}};
    }
    // A message the timeline does not hold gives an empty map, without the two lists.
    return {};
}

qreal ChatScreenModel::revealAfter(qreal offset, qreal dx, bool rightToLeft) const
{
    return revealAfterDrag(offset, dx, rightToLeft);
}

void ChatScreenModel::askPage(const api::ChatPageQuery& query,
                              std::function<void(const QList<ChatMessage>&, const api::ChatPage&)> arrived,
                              std::function<void()> failed)
{
    const auto api = client();
    // A missing client counts as a failure at once. Each handled reply ends in just one of the two
    // callbacks, so a load begun with startOlder or startNewer is closed by its matching call.
    // Only an arrived page rebuilds the rows; a failure leaves them as they are.
    if (!api) {
        failed();
        return;
    }
    api->page(m_id, query, api::guarded<api::ChatPage>(this, [this, arrived, failed](api::ApiResult<api::ChatPage> r) {
        // A page that fails or cannot be read is silent: the next scroll near that end asks again.
        const auto messages = r.ok() ? parse(r.value().messages) : std::nullopt;
        if (!messages) {
            failed();
            return;
        }
        arrived(*messages, r.value());
        rebuild();
    }));
}

void ChatScreenModel::loadOlder()
{
    if (const auto before = m_timeline.startOlder()) {
        // The starting point travels with the request and is handed back with the page, which
        // tells the timeline what the page answers.
        askPage({.before = *before},
            [this, before = *before](const QList<ChatMessage>& m, const api::ChatPage& p) { m_timeline.olderArrived(before, m, p.older); },
            [this] { m_timeline.olderFailed(); });
    }
}

void ChatScreenModel::loadNewer()
{
    if (const auto around = m_timeline.startNewer()) {
        askPage({.around = *around},
            [this, around = *around](const QList<ChatMessage>& m, const api::ChatPage& p) { m_timeline.newerArrived(around, m, p.newer); },
            [this] { m_timeline.newerFailed(); });
    }
}

void ChatScreenModel::scrolled(qreal fromNewest, qreal fromOldest, bool byUser)
{
    m_atBottom = fromNewest <= bottomSlack;
    // Only the user's own scrolling counts as reaching the bottom; a position that changed for
    // another reason does not.
    if (byUser && m_atBottom)
        m_timeline.reachedBottom();
    // A detached timeline offers the way down however close its own end is, since newer messages
    // may lie beyond that end.
    const bool jumpDown = m_timeline.detached() || fromNewest > jumpDownDistance;
    if (jumpDown != m_jumpDown) {
        m_jumpDown = jumpDown;
        Q_EMIT changed();
    }
    // This runs on every scroll report near the end, so it relies on startOlder giving nothing
    // when no load should begin.
    if (fromOldest < pageAheadDistance)
        loadOlder();
    if (m_timeline.detached() && fromNewest < pageAheadDistance)
        loadNewer();
}

// Hands the trimmed text to the shared sends and returns the local id of its row, or 0 when
// nothing was started. The row itself comes through followSends, which listens to those sends.
// Only one text is under way at a time: a second call returns 0 until the first has reported its
// end.
qint64 ChatScreenModel::send(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty() || m_sending || !client())
        return 0;
    toLatest();
    // Set before the call, so a callback that comes while send is still running clears the flag
    // for good instead of having it set again afterwards.
    m_sending = true;
    m_atBottom = true;
    // The send belongs to the container and may outlast this screen, so the callback first checks
    // that the model still exists.
    QPointer<ChatScreenModel> self(this);
    const qint64 local = m_container->notifier(chatSendsProvider).send(m_id, text, [self, text](const QString& failure) {
        if (!self)
            return;
        self->m_sending = false;
        // An empty failure means success. Otherwise the view gets the captured text, which is the
        // text that was sent even if the composer has changed since.
        if (!failure.isEmpty()) {
            Q_EMIT self->failed(failure);
            Q_EMIT self->unsent(text);
        }
        self->rebuild();
    });
    if (!local) {
        m_sending = false;
        return 0;
    }
    // The row is there already, and no frame has been drawn since: it shows only once landed.
    m_flying.insert(local);
    rebuild();
    return local;
}

void ChatScreenModel::land(qint64 key)
{
    // A key that is not flying, or has landed already, causes no rebuild.
    if (m_flying.remove(key))
        rebuild();
}

// The whole list of sends arrives each time; m_taken remembers the last stage handled for each, so
// a stage acts only once. A send first seen as sending gets a pending row. When it turns to sent,
// the row is tied to the server's id; when it turns to failed, the row is marked so. A repeated
// stage does nothing.
void ChatScreenModel::followSends(const QList<OutgoingText>& sends)
{
    bool shown = false;
    for (const OutgoingText& o : sends) {
        if (o.conversation != m_id)
            continue;
        const auto taken = m_taken.constFind(o.id);
        if (taken == m_taken.constEnd()) {
            // One that ended before this screen opened is in the pages, or back in the draft.
            if (o.stage != OutgoingText::Stage::sending)
                continue;
            m_timeline.addPending(o.id, o.text, o.createdAt);
            m_taken.insert(o.id, o.stage);
            shown = true;
            continue;
        }
        if (*taken == o.stage)
            continue;
        m_taken.insert(o.id, o.stage);
        shown = true;
        if (o.stage == OutgoingText::Stage::sent) {
            // The row learns its server id before the newest page is asked for, so the timeline
            // can match the arriving message to the row already shown.
            m_timeline.sentAs(o.id, o.serverId);
            loadLatest();
        } else if (o.stage == OutgoingText::Stage::failed) {
            m_timeline.sendFailed(o.id);
        }
    }
    if (shown)
        rebuild();
}

void ChatScreenModel::toLatest()
{
    const bool wasDetached = m_timeline.detached();
    m_timeline.toLatest();
    // An attached timeline shows the newest rows already, so only leaving a detached part calls
    // for a rebuild.
    if (wasDetached) {
        m_jumpDown = false;
        rebuild();
    }
}

void ChatScreenModel::jump(qint64 around, const QDateTime& at)
{
    const auto api = client();
    if (!api)
        return;
    const qint64 atSeconds = at.isValid() ? at.toSecsSinceEpoch() : 0;
    // Zero stands for "not given" in both fields. A jump to message 812 without a valid time sends
    // 812 and 0; a jump to a day with 0 for the message sends 0 and the day's seconds.
    const api::ChatPageQuery query{.around = around > 0 ? around : 0, .at = atSeconds};
    api->page(m_id, query, api::guarded<api::ChatPage>(this, [this, around, atSeconds](api::ApiResult<api::ChatPage> r) {
        if (!r.ok()) {
            Q_EMIT failed(r.error().message());
            return;
        }
        const auto messages = parse(r.value().messages);
        if (!messages)
            return;
        // Without a target the search stays open and nothing is lit; the steps below need a
        // message that is in the timeline.
        const auto target = m_timeline.jumpArrived(r.value(), *messages, around, atSeconds);
        if (!target)
            return;
        m_jumpDown = true;
        m_search->closeSearch();
        light(*target);
        // Sent last, because light has rebuilt the rows by then and the view can find the key it
        // is given.
        Q_EMIT jumped(m_timeline.identityOf(*target));
    }));
}

void ChatScreenModel::light(qint64 messageId)
{
    // An earlier highlight's timer would otherwise fire during this one and put it out too soon.
    if (m_highlightTimer)
        m_highlightTimer->cancel();
    m_highlight = messageId;
    rebuild();
    if (!m_container)
        return;
    m_highlightTimer = m_container->read(state::clockProvider)->after(highlightTime, [this] {
        m_highlightTimer.reset();
        m_highlight.reset();
        rebuild();
    });
}

void ChatScreenModel::dayMarks(const QDateTime& from, const QDateTime& to, std::function<void(std::optional<QSet<qint64>>)> done)
{
    const auto api = client();
    if (!api || m_id.isEmpty()) {
        done(std::nullopt);
        return;
    }
    // The server gets the offset in whole minutes: 12600 seconds ahead of UTC becomes 210.
    const auto offset = std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(from.offsetFromUtc()));
    api->days(m_id, from, to, offset, api::guarded<QSet<qint64>>(this, [done](api::ApiResult<QSet<qint64>> r) {
        // Without an answer every past day stays open.
        if (!r.ok())
            qCWarning(inboxLog) << "the days with messages could not be read:" << r.error().message();
        done(r.ok() ? std::optional(r.value()) : std::nullopt);
    }));
}

void ChatScreenModel::dayMarks(const QDateTime& from, const QDateTime& to, const QJSValue& done)
{
    dayMarks(from, to, [this, done](std::optional<QSet<qint64>> days) {
        QJSEngine* engine = qjsEngine(this);
        if (!engine || !done.isCallable())
            return;
        // Null tells the caller that the days are unknown, while an empty list says that no day in
        // the range has messages.
        if (!days) {
            done.call({QJSValue(QJSValue::NullValue)});
            return;
        }
        QVariantList list;
        for (const qint64 day : std::as_const(*days))
            list << day;
        done.call({engine->toScriptValue(list)});
    });
}

void ChatScreenModel::setViewing(bool viewing)
{
    if (viewing == m_viewing)
        return;
    m_viewing = viewing;
    Q_EMIT viewingChanged();
    // Messages that came while nobody was looking are marked now, without waiting for the next
    // rebuild.
    markReadIfViewing();
}

// Runs after every rebuild as well as on a change of viewing, so it has to return early unless
// someone is looking, a client is ready and the timeline has something to mark.
void ChatScreenModel::markReadIfViewing()
{
    const auto api = client();
    if (!m_viewing || !api || !m_timeline.needsReadMark())
        return;
    // Set before the request, so rebuilds meanwhile do not send it twice.
    m_timeline.markedRead(m_timeline.newestId());
    api->read(m_id, api::guarded<api::Done>(this, [this](api::ApiResult<api::Done> r) {
        if (!r.ok()) {
            // Takes back the mark set above, so a later rebuild can ask again.
            m_timeline.markedRead(0);
            return;
        }
        // What counts unread messages follows at once: the conversation list (its dot, the
        // Inbox and sidebar badges, the notifications' counts) and the newest page with its
        // readers.
        if (m_container) {
            m_container->invalidate(chatConversationsProvider);
            m_container->invalidate(chatMessagesProvider(m_id));
        }
        loadLatest();
    }));
}

void ChatScreenModel::rebuild()
{
    m_timeline.follow(m_atBottom);
    const QList<ChatRow> rows = m_timeline.rows();
    // Read once, so the time rows of one rebuild cannot disagree about which day is today.
    const QDate today = m_container ? m_container->read(state::clockProvider)->now().date() : QDate::currentDate();
    QList<ChatRowView> views;
    views.reserve(rows.size());
    const bool group = groupConversation(m_conversation);
    // Newest first for a list that grows upwards.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        ChatRowView v;
        // The walk goes backwards, so it - 1 is the row that follows in time. This needs a message
        // row after every time row: a time row at the very end would make the step leave the list,
        // and two in a row would make std::get throw.
        if (const auto* t = std::get_if<ChatTimeRow>(&*it)) {
            // The time row before a message shares its identity, on the other side of zero.
            const qint64 next = std::get<ChatMessageRow>(*(it - 1)).message.id;
            // Identity 7 gives -8 and identity 0 gives -1. The extra one keeps a zero identity
            // from sharing its key with its own time row.
            v.key = -m_timeline.identityOf(next) - 1;
            v.time = true;
            v.at = t->at;
            const QDateTime at = QDateTime::fromSecsSinceEpoch(t->at);
            v.text = l10n::tr(chatDayName(at.date(), today)) + u' ' + l10n::formatClock(at);
        } else {
            const ChatMessageRow& r = std::get<ChatMessageRow>(*it);
            const ChatMessage& m = r.message;
            v.key = m_timeline.identityOf(m.id);
            v.messageId = m.id;
            v.at = m.createdAt;
            v.text = m.body;
            v.sender = m.sender;
            v.senderName = m.senderName.isEmpty() ? m.sender : m.senderName;
            v.clock = chatClock(m.createdAt);
            v.mine = r.mine;
            v.firstOfRun = r.firstOfRun;
            v.lastOfRun = r.lastOfRun;
            v.lastOwn = r.lastOwn;
            v.inbound = m.inbound;
            const BubblePerson person = bubblePerson(r, group, m_colleagues);
            v.avatarSlot = person.slot;
            v.nameShown = person.name;
            v.avatarShown = person.avatar;
            v.avatarUser = person.username;
            v.avatarVersion = person.version;
            v.rtl = m.body.isRightToLeft();
            // send stored the local id, so the row's identity is looked up here and not the
            // message id.
            v.hidden = m_flying.contains(v.key);
            v.highlighted = m_highlight && v.key == m_timeline.identityOf(*m_highlight);
            // Only the last own message gets a status line; in other rows it keeps its default.
            if (r.mine && r.lastOwn) {
                BubbleStatusInput in{m.delivery, {}, m_conversation.direct, int(m_conversation.participants.size())};
                for (const SeenBy& s : m.seenBy)
                    in.readTimes.append(s.at);
                const BubbleStatus status = bubbleStatus(in);
                v.status = status.text;
                v.statusOpensSeen = status.opensSeen;
            }
        }
        views.append(v);
    }
    m_rows.apply(views);
    Q_EMIT changed();
    // Comes after the rows are in place, so a message that arrives while the chat is being viewed
    // is marked read in the same pass.
    markReadIfViewing();
}

bool ChatScreenModel::enterSends(bool enter, bool shift, bool composing) const
{
    return composerKey({.down = true, .enter = enter, .shift = shift, .composing = composing}) == ComposerKeyVerdict::send;
}

QString ChatScreenModel::strayCharacter(const QString& text, bool composerFocused, bool searchOpen, bool commandHeld) const
{
    // The namespace must be spelled out here and in canSend: the bare name would find the member
    // function itself and not the rule.
    return inbox::strayCharacter({true, composerFocused, searchOpen, commandHeld, text});
}

QString ChatScreenModel::limitText(const QString& text) const { return limitMessage(text); }
bool ChatScreenModel::canSend(const QString& text) const { return inbox::canSend(text, m_sending); }
int ChatScreenModel::maxLength() const { return maxMessageLength; }

} // namespace kivo::inbox
