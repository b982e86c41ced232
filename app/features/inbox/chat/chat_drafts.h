#pragma once
// The unsent text of every conversation: kept per user in a private file so it survives a
// restart, and deleted when the session ends (signing out leaves no drafts on disk); pushed to
// the server 900 ms after the user stops typing, and merged with the drafts the server reports
// with the conversation list (written on another device, say). A draft the user cleared or sent
// is gone for good: the server is told, and when each conversation was last cleared is kept in
// the same file, so no reload or restart brings back a server draft older than that.
#include "chat_data.h"

#include "core/api/kivo_api.h"
#include "core/state/clock.h"
#include "core/state/container.h"
#include "core/state/json_store.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace kivo::inbox {

struct ChatDraft {
    qint64 at = 0; // seconds since the epoch on our clock: the last edit, or the server's time
    QString body;  // exactly as typed
    bool synced = false; // the server is known to hold this very text
    friend bool operator==(const ChatDraft&, const ChatDraft&) = default;
};

using ChatDraftMap = QMap<QString, ChatDraft>; // conversation id -> draft

inline constexpr std::chrono::milliseconds draftPushDelay{900};

// The file of one user's drafts: named from a hash of the lower-cased user name, so the name
// shows nothing of the user and every spelling of the same user finds the same drafts.
QString draftsFileName(const QString& username);
// Deletes every user's drafts file in `folder` (signed out, no session's drafts stay).
void removeDraftFiles(const QString& folder);
using ClearedMarks = QHash<QString, qint64>; // conversation id -> when its draft was last cleared or sent

// What the file holds: the drafts, and when each conversation's draft was last cleared or sent.
struct DraftFile {
    ChatDraftMap drafts;
    ClearedMarks cleared;
    friend bool operator==(const DraftFile&, const DraftFile&) = default;
};
// The file's content: one member per conversation with a draft (body, at and synced) or a
// cleared mark ("cleared", seconds since the epoch); a conversation may have both.
QByteArray encodeDrafts(const DraftFile& file);
// None when the file is no JSON object or a member's "at" is no whole number; members of
// another shape are skipped, and so is a "cleared" that is no whole number.
std::optional<DraftFile> decodeDrafts(const QByteArray& bytes);

// What the merge of a conversation list needs besides the drafts themselves.
struct MergeContext {
    ClearedMarks cleared;           // when each conversation's draft was last cleared or sent
    QSet<QString> pending;          // conversations whose push is still waiting or on its way
    qint64 serverAhead = 0;         // how far the server's clock runs ahead of ours, in seconds
};
// The drafts after the server's view of them; none when nothing changed.
std::optional<ChatDraftMap> mergeDrafts(const ChatDraftMap& local, const QList<ChatConversation>& list,
    const MergeContext& context);
// The conversations whose server draft the user has cleared or sent since, with no draft here
// and nothing on its way to the server: the server must be told again to forget it.
QStringList draftsToForget(const ChatDraftMap& local, const QList<ChatConversation>& list,
    const MergeContext& context);

class ChatDrafts : public state::Notifier<ChatDraftMap> {
public:
    ~ChatDrafts() override;
    ChatDraftMap build(state::Ref& ref) override;

    // The composer of conversation `id` now holds `text`.
    void write(const QString& id, const QString& text);
    // A message of `id` was sent: its draft is gone here and on the server, and older server
    // drafts never come back.
    void sent(const QString& id);
    // The chat screen of `id` closes: a waiting push goes now.
    void flush(const QString& id);

    // Whether the server showed it keeps no drafts.
    bool syncOff() const { return m_syncOff; }
    // Whether the file has been read (or there is none to read).
    bool loaded() const { return m_loaded; }

private:
    void push(const QString& id);
    void pushed(const QString& id);
    void merge(const QList<ChatConversation>& list);
    MergeContext mergeContext() const;
    void load();
    void save();
    void cancelTimers();
    qint64 now() const;

    QPointer<state::Container> m_container;
    std::shared_ptr<state::Clock> m_clock;
    std::shared_ptr<state::JsonStore> m_store;
    std::map<QString, std::shared_ptr<state::Timer>> m_timers;
    // One push per conversation is on its way at a time, so the server gets them in order; a
    // push asked for meanwhile goes when it is answered, with the text of that moment.
    QSet<QString> m_inFlight;
    QSet<QString> m_pushAgain;
    // Conversations the server holds a draft of, as far as we know: the last list showed one,
    // or a push of a text was taken since.
    QSet<QString> m_onServer;
    // A list that came before the file was read, merged once it has been (the file's cleared
    // marks decide which server drafts are taken).
    std::optional<QList<ChatConversation>> m_unmerged;
    ClearedMarks m_cleared;
    QString m_userKey;
    bool m_syncOff = false;
    bool m_loaded = false;
    bool m_savedBeforeLoad = false; // the file was written before it had been read
    // A session was signed in, and one that was has ended (until the next is signed in).
    bool m_hadSession = false;
    bool m_sessionEnded = false;
    quint64 m_generation = 0;
};

// Kept for the life of the app; rebuilt for every new session.
extern const state::NotifierProvider<ChatDrafts> chatDraftsProvider;
// The folder of the drafts files: the application support folder; tests give their own.
extern const state::Provider<QString> chatDraftsFolderProvider;

} // namespace kivo::inbox
