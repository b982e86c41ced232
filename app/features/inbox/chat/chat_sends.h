#pragma once
// The chat area's one way of sending a message, whoever sends it: the chat screen's composer, or
// a text sent from elsewhere (a quick reply to a ringing caller). A send is pending until the
// server answers; a failure of whatever kind marks it failed and keeps its text for another try
// (back into the conversation's draft when that is blank). Open chat screens follow the list
// to show the pending and failed messages of their conversation as their own.
#include "core/state/container.h"

#include <QList>
#include <QString>
#include <functional>

namespace kivo::inbox {

struct OutgoingText {
    enum class Stage { sending, sent, failed };
    qint64 id = 0; // a local id, above every id the server gives
    QString conversation;
    QString text;
    qint64 createdAt = 0; // seconds
    Stage stage = Stage::sending;
    qint64 serverId = 0; // once sent; 0 when the reply named none
    friend bool operator==(const OutgoingText&, const OutgoingText&) = default;
};

// `failure`: "" once sent, else the message the user is shown.
using SendDone = std::function<void(const QString& failure)>;

// The sends of this session: those in flight, and those that ended since the last send began
// (so every listener sees how each one ended before it leaves the list).
class ChatSends : public state::Notifier<QList<OutgoingText>> {
public:
    QList<OutgoingText> build(state::Ref& ref) override;

    // Sends the trimmed text into the conversation; the pending message's local id, or 0 when
    // nothing was sent (blank text, no conversation, signed out: `done` then hears nothing).
    qint64 send(const QString& conversation, const QString& text, SendDone done);

private:
    void ended(qint64 id, quint64 generation, const QString& failure, qint64 serverId);

    state::Container* m_container = nullptr;
    qint64 m_nextLocal = 0;
    quint64 m_generation = 0;
};
extern const state::NotifierProvider<ChatSends> chatSendsProvider;

// The same send, for areas that hold only the container.
qint64 sendChatText(state::Container& c, const QString& conversation, const QString& text, SendDone done);

} // namespace kivo::inbox
