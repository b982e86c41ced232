/*
 * Merges a conversation's paged messages, newest page and pending messages into one list sorted by
 * id, and decides which page may be asked for next. startOlder() and startNewer() return the id
 * for a request and set a loading flag; the matching Arrived or Failed call has to follow, or that
 * direction stays blocked. Taking in a page, or a send reply with an id, ends in dropArrived(),
 * which retires pending messages whose server copy is loaded. A jump replaces the paged messages
 * and can detach them from the newest page.
 */
#include "chat_timeline.h"

#include <algorithm>

namespace kivo::inbox {

void ChatTimeline::setLatest(const LatestChatPage& page)
{
    m_latest = page;
    // With no server id there is no mapping for dropArrived() to match, so these go as soon as a
    // newest page comes in.
    for (qint64 local : std::as_const(m_unnumbered))
        m_pending.removeIf([local](const ChatMessage& m) { return m.id == local; });
    m_unnumbered.clear();
    dropArrived();
}

// Drops a pending message once its mapped server id is among the paged messages or the newest
// page. If a local id maps to 120, the local copy stays until 120 is loaded, so the message
// neither vanishes nor shows twice. The mapping itself is kept, because identityOf() still needs
// it.
void ChatTimeline::dropArrived()
{
    QSet<qint64> loaded;
    for (auto it = m_paged.keyBegin(); it != m_paged.keyEnd(); ++it)
        loaded.insert(*it);
    if (m_latest) {
        for (const ChatMessage& m : m_latest->messages)
            loaded.insert(m.id);
    }
    m_pending.removeIf([&](const ChatMessage& m) {
        const auto server = m_localToServer.constFind(m.id);
        return server != m_localToServer.constEnd() && loaded.contains(*server);
    });
}

QList<ChatMessage> ChatTimeline::messages() const
{
    QMap<qint64, ChatMessage> merged = m_paged;
    // A detached window may have a gap before the newest page, so nothing from beyond that gap is
    // joined to it.
    if (!m_detached) {
        if (m_latest) {
            // Inserted over the paged copies, so for the same id the newest page's version wins.
            for (const ChatMessage& m : m_latest->messages)
                merged.insert(m.id, m);
        }
        for (const ChatMessage& m : m_pending)
            merged.insert(m.id, m);
    }
    return merged.values();
}

bool ChatTimeline::hasOlder() const
{
    // Once a jump or an older page has set this, it outranks the newest page's flag, which
    // describes only what precedes that page.
    if (m_windowHasOlder)
        return *m_windowHasOlder;
    return m_latest && m_latest->older;
}

std::optional<qint64> ChatTimeline::oldestId() const
{
    std::optional<qint64> oldest;
    if (!m_paged.isEmpty())
        oldest = m_paged.firstKey();
    if (!m_detached && m_latest && !m_latest->messages.isEmpty()) {
        // Relies on the page being sorted with its lowest id first.
        const qint64 first = m_latest->messages.first().id;
        oldest = oldest ? std::min(*oldest, first) : first;
    }
    return oldest;
}

std::optional<qint64> ChatTimeline::startOlder()
{
    const auto oldest = oldestId();
    if (!hasOlder() || m_loadingOlder || !oldest)
        return std::nullopt;
    m_loadingOlder = true;
    return oldest;
}

// Keeps only ids below `before`: with 100, a page of 98, 99 and 100 adds two messages, while a
// page holding just 100 adds none.
void ChatTimeline::olderArrived(qint64 before, const QList<ChatMessage>& page, std::optional<bool> older)
{
    m_loadingOlder = false;
    int kept = 0;
    for (const ChatMessage& m : page) {
        if (m.id < before) {
            m_paged.insert(m.id, m);
            ++kept;
        }
    }
    // A page with nothing older than what is loaded ends the history, whatever it says.
    m_windowHasOlder = kept == 0 ? false : older.value_or(true);
    dropArrived();
}

std::optional<qint64> ChatTimeline::startNewer()
{
    if (!m_hasNewer || m_loadingNewer || m_paged.isEmpty())
        return std::nullopt;
    m_loadingNewer = true;
    // With 140 as the highest paged id this returns 141, and newerArrived() then keeps ids from
    // 141 up.
    return m_paged.lastKey() + 1;
}

void ChatTimeline::newerArrived(qint64 around, const QList<ChatMessage>& page, std::optional<bool> newer)
{
    m_loadingNewer = false;
    for (const ChatMessage& m : page) {
        if (m.id >= around)
            m_paged.insert(m.id, m);
    }
    // A missing flag means no newer page here, unlike in olderArrived(); the window then counts as
    // joined to the newest page again.
    m_hasNewer = newer.value_or(false);
    if (!m_hasNewer)
        m_detached = false;
    dropArrived();
}

// Picks the message to show in this order: the page's own anchor, `around` if the page contains
// it, the first message created at or after `at`, else the last one. For `at` 1000 and creation
// times 900, 990 and 1010 it is the third.
std::optional<qint64> ChatTimeline::jumpArrived(const api::ChatPage& page, const QList<ChatMessage>& messages,
                                                qint64 around, qint64 at)
{
    if (messages.isEmpty())
        return std::nullopt;
    qint64 target = messages.last().id;
    const auto withId = [&](qint64 id) {
        return std::any_of(messages.begin(), messages.end(), [id](const ChatMessage& m) { return m.id == id; });
    };
    if (page.anchor) {
        target = *page.anchor;
    } else if (around > 0 && withId(around)) {
        target = around;
    } else if (at > 0) {
        const auto from = std::find_if(messages.begin(), messages.end(), [at](const ChatMessage& m) { return m.createdAt >= at; });
        if (from != messages.end())
            target = from->id;
    }
    // The old pages are replaced, not merged, as there may be a gap between them and the new
    // window.
    m_paged.clear();
    for (const ChatMessage& m : messages)
        m_paged.insert(m.id, m);
    m_windowHasOlder = page.older.value_or(false);
    m_hasNewer = m_detached = page.newer.value_or(false);
    m_anchor = target;
    m_anchorHeld = true;
    dropArrived();
    return target;
}

void ChatTimeline::toLatest()
{
    m_anchorHeld = false;
    // When not detached, the paged messages adjoin the newest page and stay loaded; only the hold
    // ends.
    if (!m_detached)
        return;
    m_paged.clear();
    m_detached = false;
    m_windowHasOlder.reset();
    m_hasNewer = false;
    m_anchor.reset();
}

void ChatTimeline::follow(bool atBottom)
{
    // Without an anchor, one is set even when the view is not at the bottom.
    if (m_detached || m_anchorHeld || !hasList() || (!atBottom && m_anchor))
        return;
    const QList<ChatMessage> all = messages();
    m_anchor = all.isEmpty() ? std::nullopt : std::optional<qint64>(all.last().id);
}

void ChatTimeline::reachedBottom()
{
    // The bottom of a detached window is not the newest end, so the hold stays there.
    if (m_anchorHeld && !m_detached)
        m_anchorHeld = false;
}

void ChatTimeline::addPending(qint64 localId, const QString& body, qint64 nowSeconds)
{
    ChatMessage m;
    m.id = localId;
    m.sender = m_me;
    m.body = body;
    m.createdAt = nowSeconds;
    m_pending.append(m);
}

void ChatTimeline::sentAs(qint64 localId, qint64 serverId)
{
    if (serverId <= 0) {
        m_unnumbered.append(localId);
        return;
    }
    m_localToServer.insert(localId, serverId);
    m_serverToLocal.insert(serverId, localId);
    // The server's copy may have been loaded before this reply came.
    dropArrived();
}

void ChatTimeline::sendFailed(qint64 localId)
{
    for (ChatMessage& m : m_pending) {
        if (m.id == localId)
            m.delivery = QStringLiteral("failed");
    }
}

bool ChatTimeline::isPending(qint64 id) const
{
    return std::any_of(m_pending.begin(), m_pending.end(), [id](const ChatMessage& m) { return m.id == id; });
}

qint64 ChatTimeline::newestId() const
{
    // The 0 for a missing or empty page keeps needsReadMark() false while nothing has been marked
    // read.
    return m_latest && !m_latest->messages.isEmpty() ? m_latest->messages.last().id : 0;
}

} // namespace kivo::inbox
