/*
 * Keeps the unsent text of each conversation in memory, in a JSON file per user and on the server.
 * build() sets up a session and starts load(); write() saves an edit and pushes it after a delay,
 * while sent() and flush() do not wait. merge() takes in the drafts that come with the
 * conversation list, weighing their times against the local drafts and the remembered clearings.
 * Timers and answers carry the generation of the build that started them, and do nothing once
 * another build has run.
 */
#include "chat_drafts.h"

#include "chat_providers.h"
#include "features/inbox/inbox_log.h"

#include "core/session/session_providers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

QString draftsFileName(const QString& username)
{
    // Folded to lower case first, so "Ann" and "ann" share one file; the hash keeps the name's own
    // characters out of the file name.
    const QByteArray hash = QCryptographicHash::hash(username.toLower().toUtf8(), QCryptographicHash::Sha256);
    return "chat_drafts_"_L1 + QString::fromLatin1(hash.toHex().left(32)) + ".json"_L1;
}

QByteArray encodeDrafts(const DraftFile& file)
{
    QJsonObject root;
    for (auto it = file.drafts.begin(); it != file.drafts.end(); ++it)
        root.insert(it.key(), QJsonObject{{"body"_L1, it->body}, {"at"_L1, it->at}, {"synced"_L1, it->synced}});
    // A clearing joins the draft of the same id or stands alone: a conversation cleared at 100 and
    // written again at 120 keeps both times.
    for (auto it = file.cleared.begin(); it != file.cleared.end(); ++it) {
        QJsonObject member = root.value(it.key()).toObject();
        member.insert("cleared"_L1, it.value());
        root.insert(it.key(), member);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

namespace {

std::optional<qint64> wholeNumber(const QJsonValue& v)
{
    // A number with a fraction does not survive the round trip through an integer and is refused.
    if (!v.isDouble() || v.toDouble() != double(v.toInteger()))
        return std::nullopt;
    return v.toInteger();
}

} // namespace

std::optional<DraftFile> decodeDrafts(const QByteArray& bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return std::nullopt;
    DraftFile out;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it->isObject())
            continue;
        const QJsonObject d = it->toObject();
        if (const auto cleared = wholeNumber(d.value("cleared"_L1)))
            out.cleared.insert(it.key(), *cleared);
        // A member that holds just a clearing ends here, its clearing already taken.
        if (!d.value("body"_L1).isString())
            continue;
        qint64 at = 0;
        if (d.contains("at"_L1)) {
            const auto v = wholeNumber(d.value("at"_L1));
            // A missing time reads as 0, but one that is not a whole number gives up the whole
            // file, with the drafts read so far.
            if (!v)
                return std::nullopt;
            at = *v;
        }
        out.drafts.insert(it.key(), ChatDraft{at, d.value("body"_L1).toString(), d.value("synced"_L1) == QJsonValue(true)});
    }
    return out;
}

// Works on a copy, one listed conversation at a time; a local draft whose conversation is not in
// the list stays. The result is none when nothing changed, which spares the caller a new state and
// a write.
std::optional<ChatDraftMap> mergeDrafts(const ChatDraftMap& local, const QList<ChatConversation>& list,
    const MergeContext& context)
{
    ChatDraftMap out = local;
    bool changed = false;
    for (const ChatConversation& c : list) {
        const auto mine = out.constFind(c.id);
        const bool hasMine = mine != out.constEnd();
        if (!c.draft) {
            // The server dropped a draft it held; one still on its way there stays.
            if (hasMine && mine->synced && !context.pending.contains(c.id)) {
                out.remove(c.id);
                changed = true;
            }
            continue;
        }
        // A server draft without a time can never be placed after a clearing, so it is never taken.
        if (c.draft->at <= 0)
            continue;
        // Moved onto this device's clock: with the server 5 s ahead, its 1005 is 1000 here and can
        // be compared with local times.
        const qint64 at = c.draft->at - context.serverAhead;
        // A tie goes to the clearing: a draft of 1000 stays away when the conversation was cleared
        // at 1000.
        if (context.cleared.value(c.id, 0) >= at)
            continue;
        // A local draft at least as new stays if it is unsynced or the texts agree. A synced one
        // gives way to a different text even with an older time: local "a" at 1000 against the
        // server's "b" at 998 becomes "b", since the server had "a" and now holds something else.
        if (hasMine && at <= mine->at && (!mine->synced || mine->body == c.draft->body))
            continue;
        const ChatDraft taken{at, c.draft->body, true};
        if (hasMine && *mine == taken)
            continue;
        out.insert(c.id, taken);
        changed = true;
    }
    return changed ? std::optional(out) : std::nullopt;
}

// Picks the conversations whose server draft is no newer than a clearing made here, with no local
// draft and no push under way. As no local draft exists, merge() pushing these ids sends an empty
// body.
QStringList draftsToForget(const ChatDraftMap& local, const QList<ChatConversation>& list,
    const MergeContext& context)
{
    QStringList out;
    for (const ChatConversation& c : list) {
        if (!c.draft || local.contains(c.id) || context.pending.contains(c.id))
            continue;
        const qint64 at = c.draft->at - context.serverAhead;
        // Looked up rather than defaulted to 0: a draft without a time can come to 0 or less here,
        // and would pass as cleared when nothing was.
        const auto cleared = context.cleared.constFind(c.id);
        if (cleared != context.cleared.constEnd() && *cleared >= at)
            out.append(c.id);
    }
    return out;
}

const state::Provider<QString> chatDraftsFolderProvider("chatDraftsFolder", [](state::Ref&) {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
});

const state::NotifierProvider<ChatDrafts> chatDraftsProvider("chatDrafts");

ChatDrafts::~ChatDrafts() { cancelTimers(); }

void removeDraftFiles(const QString& folder)
{
    QDir dir(folder);
    // The pattern takes the draft files of every user in the folder, not just the current one's.
    for (const QString& name : dir.entryList({u"chat_drafts_*.json"_s}, QDir::Files | QDir::Hidden))
        dir.remove(name);
}

ChatDraftMap ChatDrafts::build(state::Ref& ref)
{
    // Raised before anything else is reset, so what an earlier build started no longer matches.
    ++m_generation;
    cancelTimers();
    m_container = &ref.container();
    m_clock = ref.watch(state::clockProvider);
    const session::SessionProfile session = ref.watch(session::sessionProfileProvider);
    m_userKey = session.profile() ? session.profile()->username.toLower() : QString();
    m_cleared.clear();
    m_inFlight.clear();
    m_pushAgain.clear();
    m_onServer.clear();
    m_unmerged.reset();
    m_syncOff = false;
    m_loaded = false;
    m_savedBeforeLoad = false;
    const QString folder = ref.watch(chatDraftsFolderProvider);
    // What the previous session asked to write lands before its store goes.
    m_store.reset();
    m_store = std::make_shared<state::JsonStore>(
        m_userKey.isEmpty() || folder.isEmpty() ? QString() : QDir(folder).filePath(draftsFileName(m_userKey)));
    // Drafts go with the session that wrote them: once signed out, none stays on disk. Heard
    // rather than watched, so the session settling never rebuilds the drafts of a user who stays.
    const auto signedOut = [](const session::SessionState& s) { return s.isData() && !*s.settled(); };
    // Both tests need isData(), so a session that is loading or has failed is neither, and its
    // files stay.
    const auto signedIn = [](const session::SessionState& s) { return s.isData() && *s.settled(); };
    const auto dropFiles = [this, folder] {
        if (folder.isEmpty())
            return;
        // The old store goes first, so its last write lands before the files are removed and
        // cannot bring one back. The store without a path then makes later saves do nothing.
        m_store.reset();
        m_store = std::make_shared<state::JsonStore>(QString());
        removeDraftFiles(folder);
    };
    const session::SessionState now = ref.read(session::sessionProvider);
    if (signedIn(now))
        m_hadSession = true, m_sessionEnded = false;
    // The listener below hears changes; a session already signed out at this point is handled
    // here.
    if (signedOut(now))
        dropFiles();
    ref.listen(session::sessionProvider, [this, signedIn, signedOut, dropFiles](const session::SessionState& s) {
        if (signedIn(s))
            m_hadSession = true, m_sessionEnded = false;
        if (!signedOut(s))
            return;
        dropFiles();
        // A session that ended: nothing of it is pushed or shown after it, not even the
        // conversation list it asked for that is answered later.
        if (m_hadSession && !m_sessionEnded) {
            // Keeps this block to one run per session and makes merge() turn lists away until
            // someone signs in again.
            m_sessionEnded = true;
            cancelTimers();
            m_cleared.clear();
            m_unmerged.reset();
            setState({});
        }
    });
    ref.listen(chatConversationsProvider, [this](const state::AsyncValue<QList<ChatConversation>>& v) {
        if (v.settled())
            merge(*v.settled());
    });
    ref.onDispose([this] { cancelTimers(); });
    // Last, as it needs the new store and generation. The state starts empty and gets the file's
    // drafts when the read answers.
    load();
    return {};
}

qint64 ChatDrafts::now() const { return m_clock->now().toSecsSinceEpoch(); }

void ChatDrafts::cancelTimers()
{
    for (auto& [id, timer] : m_timers)
        timer->cancel();
    m_timers.clear();
}

void ChatDrafts::write(const QString& id, const QString& text)
{
    ChatDraftMap drafts = state();
    // Trimming is just for the test: a kept text is stored with its outer blanks, and one of
    // blanks alone counts as cleared.
    if (!text.trimmed().isEmpty()) {
        // An unchanged text keeps its time and its synced mark, and starts no push.
        if (drafts.contains(id) && drafts.value(id).body == text)
            return;
        drafts.insert(id, ChatDraft{now(), text, false});
    } else {
        if (!drafts.contains(id))
            return;
        // Remembered so that neither an older server draft nor a file still being read can bring
        // the text back.
        m_cleared.insert(id, now());
        drafts.remove(id);
    }
    setState(drafts);
    save();
    // Each edit restarts the wait, so a burst of typing ends in one push.
    if (auto it = m_timers.find(id); it != m_timers.end())
        it->second->cancel();
    // The timer may fire after this object is gone or rebuilt; the callback checks for both before
    // it touches a member.
    std::weak_ptr<bool> alive = this->alive();
    const quint64 generation = m_generation;
    m_timers[id] = m_clock->after(draftPushDelay, [this, alive, generation, id] {
        if (!alive.expired() && generation == m_generation)
            push(id);
    });
}

void ChatDrafts::sent(const QString& id)
{
    // Noted before the timer is erased, since the test at the end needs it.
    const bool waiting = m_timers.contains(id);
    if (auto it = m_timers.find(id); it != m_timers.end()) {
        it->second->cancel();
        m_timers.erase(it);
    }
    // Set even when no draft is held: the file may still be loading, and a draft in it must not
    // return.
    m_cleared.insert(id, now());
    ChatDraftMap drafts = state();
    const bool hadDraft = drafts.remove(id) > 0;
    if (hadDraft)
        setState(drafts);
    save();
    // The server forgets the draft too, else a restart or another device would bring it back;
    // nothing is sent when it never had one.
    if (hadDraft || waiting || m_inFlight.contains(id) || m_onServer.contains(id))
        push(id);
}

void ChatDrafts::flush(const QString& id)
{
    auto it = m_timers.find(id);
    // Without a waiting timer no request is made, so a call for an unchanged conversation costs
    // nothing.
    if (it == m_timers.end())
        return;
    it->second->cancel();
    m_timers.erase(it);
    push(id);
}

void ChatDrafts::push(const QString& id)
{
    m_timers.erase(id);
    const auto client = m_container ? m_container->read(session::apiProvider) : nullptr;
    if (!client || m_syncOff)
        return;
    // One request per conversation at a time, so an older text cannot overtake a newer one. The id
    // is noted, and pushed() starts the next request.
    if (m_inFlight.contains(id)) {
        m_pushAgain.insert(id);
        return;
    }
    m_inFlight.insert(id);
    // Read when the request leaves, not when the timer was set, so the newest text goes out. No
    // draft goes as an empty body.
    const std::optional<ChatDraft> remembered =
        state().contains(id) ? std::optional(state().value(id)) : std::nullopt;
    std::weak_ptr<bool> alive = this->alive();
    const quint64 generation = m_generation;
    client->chatSaveDraft(id, remembered ? remembered->body : QString(),
        [this, alive, generation, id, remembered](api::ApiResult<api::Done> r) {
            if (alive.expired() || generation != m_generation)
                return;
            if (!r) {
                const api::ApiError& e = r.error();
                const auto body = e.isApi() ? e.exception().body : std::nullopt;
                // Any other failure, a 404 with another error text included, leaves syncing on and
                // the draft unsynced. Once switched off, it stays off until the next build.
                if (e.status() == 404 && (!body || body->value("error"_L1) == "Not found."_L1)) {
                    qCInfo(inboxLog) << "the server keeps no chat drafts; they stay on this device";
                    m_syncOff = true;
                }
                pushed(id);
                return;
            }
            if (remembered)
                m_onServer.insert(id);
            else
                m_onServer.remove(id);
            ChatDraftMap drafts = state();
            const auto current = drafts.constFind(id);
            // The text may have changed meanwhile: if "ab" was sent and "abc" stands there now,
            // the draft stays unsynced. The edit's own time is kept, as later merges compare it.
            if (remembered && current != drafts.constEnd() && current->body == remembered->body && !current->synced) {
                drafts.insert(id, ChatDraft{current->at, current->body, true});
                setState(drafts);
                save();
            }
            pushed(id);
        });
}

void ChatDrafts::pushed(const QString& id)
{
    // Freed before the repeat, or push() would just note the id again.
    m_inFlight.remove(id);
    // What changed while this push was on its way goes now (a pending timer sends it later).
    if (m_pushAgain.remove(id) && !m_timers.contains(id))
        push(id);
}

MergeContext ChatDrafts::mergeContext() const
{
    MergeContext context;
    context.cleared = m_cleared;
    // A change counts as pending while its timer waits and, through the in-flight ids, until its
    // push is answered.
    for (const auto& [id, timer] : m_timers)
        context.pending.insert(id);
    context.pending.unite(m_inFlight);
    const auto client = m_container ? m_container->read(session::apiProvider) : nullptr;
    // Without a client or a known offset the two clocks are taken as equal.
    context.serverAhead = client ? client->serverClockOffset().value_or(0) : 0;
    return context;
}

void ChatDrafts::merge(const QList<ChatConversation>& list)
{
    if (m_syncOff || m_sessionEnded)
        return;
    // Judging a list needs the file's drafts and clearings, so it waits for load() to merge it; a
    // later list replaces the one waiting.
    if (!m_loaded) {
        m_unmerged = list;
        return;
    }
    // The list is newer word from the server, so it replaces what earlier pushes recorded.
    m_onServer.clear();
    for (const ChatConversation& c : list)
        if (c.draft)
            m_onServer.insert(c.id);
    const MergeContext context = mergeContext();
    if (auto merged = mergeDrafts(state(), list, context)) {
        setState(*merged);
        save();
    }
    // A clearing the server missed (its push failed, or the app quit first) is sent again.
    for (const QString& id : draftsToForget(state(), list, context))
        push(id);
}

void ChatDrafts::load()
{
    if (!m_store->hasLocation()) {
        m_loaded = true;
        return;
    }
    std::weak_ptr<bool> alive = this->alive();
    const quint64 generation = m_generation;
    m_store->read([this, alive, generation](std::optional<QJsonDocument> doc) {
            if (alive.expired() || generation != m_generation)
                return;
            m_loaded = true;
            if (const auto fromFile = doc ? decodeDrafts(doc->toJson()) : std::nullopt) {
                ChatDraftMap drafts = fromFile->drafts;
                // A draft cleared or sent while the file was being read stays gone.
                drafts.removeIf([this](const auto& d) { return m_cleared.value(d.key(), 0) >= d.value().at; });
                // Text typed since the start replaces the file's draft of the same conversation.
                const ChatDraftMap current = state();
                for (auto it = current.begin(); it != current.end(); ++it)
                    drafts.insert(it.key(), it.value());
                // The later clearing counts: 900 in the file and 950 here give 950.
                for (auto it = fromFile->cleared.begin(); it != fromFile->cleared.end(); ++it)
                    m_cleared.insert(it.key(), std::max(it.value(), m_cleared.value(it.key(), 0)));
                setState(drafts);
                // What was written before the file was read lacks the file's drafts.
                if (std::exchange(m_savedBeforeLoad, false))
                    save();
            }
            // Comes after the drafts and clearings are in place, since merge() weighs the list
            // against both.
            if (auto list = std::exchange(m_unmerged, std::nullopt))
                merge(*list);
        });
}

void ChatDrafts::save()
{
    if (!m_loaded)
        m_savedBeforeLoad = true;
    if (m_store && m_store->hasLocation())
        m_store->write(QJsonDocument::fromJson(encodeDrafts({state(), m_cleared})));
}

} // namespace kivo::inbox
