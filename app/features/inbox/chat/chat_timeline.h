#pragma once
// What one open conversation shows: the newest page, the pages loaded beyond it (older pages,
// or a window around a jumped-to message with its newer pages) and the messages being sent from
// this screen, merged by id. It also keeps the message the view is anchored to, the paging
// flags and the mapping between the local ids of sent messages and the server's ids.
// Plain state with no requests: the chat screen model asks it what to request and hands it the
// answers.
#include "chat_data.h"
#include "chat_timeline_rows.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace kivo::inbox {

// Local ids start above every id the server gives, so a message being sent sorts last.
inline constexpr qint64 firstLocalId = qint64(1) << 50;

class ChatTimeline {
public:
    explicit ChatTimeline(QString me = {}) : m_me(std::move(me)) {}

    // The newest page (again): while it reloads the previous one stays.
    void setLatest(const LatestChatPage& page);
    bool latestLoaded() const { return m_latest.has_value(); }

    // False until the newest page has loaded or something is paged: the screen shows its mark.
    bool hasList() const { return m_latest || !m_paged.isEmpty(); }
    // Merged and sorted by id: the paged messages, and unless detached the newest page and the
    // messages being sent.
    QList<ChatMessage> messages() const;
    QList<ChatRow> rows() const { return chatRows(messages(), m_me); }
    // What a search can find without the server: the paged messages and the newest page (also
    // while detached), never the messages still being sent.
    QList<ChatMessage> pagedMessages() const { return m_paged.values(); }
    QList<ChatMessage> latestMessages() const { return m_latest ? m_latest->messages : QList<ChatMessage>(); }
    // The row identity of a message: its local id when it was sent from here, so its row stays.
    qint64 identityOf(qint64 id) const { return m_serverToLocal.value(id, id); }

    // Whether older messages may exist before what is loaded.
    bool hasOlder() const;
    std::optional<qint64> oldestId() const;
    // The `before` of the next older page, when one should be asked for (it marks it loading).
    std::optional<qint64> startOlder();
    // `older`: the page's own word, if it said one.
    void olderArrived(qint64 before, const QList<ChatMessage>& page, std::optional<bool> older);
    void olderFailed() { m_loadingOlder = false; }

    // The `around` of the next newer page of a detached window (marks it loading).
    std::optional<qint64> startNewer();
    void newerArrived(qint64 around, const QList<ChatMessage>& page, std::optional<bool> newer);
    void newerFailed() { m_loadingNewer = false; }
    bool hasNewer() const { return m_hasNewer; }

    // A window loaded around a message (`around`) or a moment (`at`, seconds); returns the
    // message to show, or nothing when the page is empty (nothing changes then).
    std::optional<qint64> jumpArrived(const api::ChatPage& page, const QList<ChatMessage>& messages,
                                      qint64 around, qint64 at);
    // Drops a detached window and returns to the newest messages.
    void toLatest();
    bool detached() const { return m_detached; }

    // The message at the bottom of what the user reads. It follows the newest message while
    // the view is at the bottom (or none is set), unless a jump holds it.
    std::optional<qint64> anchor() const { return m_anchor; }
    bool anchorHeld() const { return m_anchorHeld; }
    void follow(bool atBottom);
    // The user scrolled back to the newest end: a jump's hold ends.
    void reachedBottom();

    // Sending: a pending message with its local id, shown as the newest one.
    void addPending(qint64 localId, const QString& body, qint64 nowSeconds);
    // The server's id of a sent message; 0 when its reply had none, and the pending message then
    // goes with the next newest page (the server's copy is in it).
    void sentAs(qint64 localId, qint64 serverId);
    // A send that failed of whatever kind: the message stays, marked failed.
    void sendFailed(qint64 localId);
    bool isPending(qint64 id) const;

    // Read marks: the newest id of the newest page, and the newest one marked read.
    qint64 newestId() const;
    bool needsReadMark() const { return m_lastRead < newestId(); }
    void markedRead(qint64 id) { m_lastRead = id; }

private:
    void dropArrived();

    QString m_me;
    std::optional<LatestChatPage> m_latest;
    QMap<qint64, ChatMessage> m_paged;
    QList<ChatMessage> m_pending;
    QHash<qint64, qint64> m_localToServer, m_serverToLocal;
    QList<qint64> m_unnumbered; // sent with no id in the reply: they go with the next page
    bool m_detached = false;
    std::optional<bool> m_windowHasOlder;
    bool m_hasNewer = false;
    bool m_loadingOlder = false, m_loadingNewer = false;
    std::optional<qint64> m_anchor;
    bool m_anchorHeld = false;
    qint64 m_lastRead = 0;
};

} // namespace kivo::inbox
