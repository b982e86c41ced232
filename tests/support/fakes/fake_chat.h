#pragma once
// A conversation without a server for the chat screen's view tests and gallery fixtures: the
// chat source of a container answers from a list of messages, on the next turn of the event
// loop, in pages like the server's.
//
// Fixture key "chat": {"me": "sara", "conversation": {...as the server sends it...},
//   "messages": [{...}], "pageSize": 20, "generate": {"count": 200, "from": 1},
//   "noSearch": true}
// ("noSearch" answers searches 404, as a server without search does.)
// ("generate" adds messages a minute apart, ending an hour before now, mostly from the other
// person; a message's "ago" gives its time in minutes before now.)
#include "features/inbox/chat/chat_source.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QVariantList>

namespace kivo::fakes {

class FakeChat : public QObject, public inbox::ChatSource {
    Q_OBJECT
    // A failure text that the next sends answer with; "" lets them through.
    Q_PROPERTY(QString refuse MEMBER m_refuse)
    Q_PROPERTY(int pageRequests MEMBER m_pageRequests NOTIFY asked)
    Q_PROPERTY(int searchRequests MEMBER m_searchRequests NOTIFY asked)
public:
    FakeChat(state::Container& container, const QJsonObject& fixture);

    QString me() const override { return m_me; }
    // The conversation as the server sends it.
    QJsonObject conversation() const { return m_conversation; }
    bool ready() const override { return true; }
    void page(const QString& conversation, const api::ChatPageQuery& query, api::ApiCallback<api::ChatPage> done) override;
    void send(const QString& conversation, const QString& text, api::ApiCallback<qint64> done) override;
    void read(const QString& conversation, api::ApiCallback<api::Done> done) override;
    void search(const QString& conversation, const QString& text, api::ApiCallback<QList<QJsonObject>> done) override;
    void days(const QString& conversation, const QDateTime& from, const QDateTime& to, std::chrono::minutes offset,
              api::ApiCallback<QSet<qint64>> done) override;

    // New messages (server JSON), announced as the server's inbox event would be.
    Q_INVOKABLE void arrive(const QVariantList& messages);
    // A message `minutesAgo` old from someone else, with the next id.
    Q_INVOKABLE void arriveFrom(const QString& sender, const QString& body, int minutesAgo = 0);

Q_SIGNALS:
    void asked();

private:
    state::Container& m_container;
    QString m_me;
    QJsonObject m_conversation;
    QList<QJsonObject> m_messages;
    int m_pageSize = 20;
    QString m_refuse;
    int m_pageRequests = 0;
    int m_searchRequests = 0;
    bool m_noSearch = false;
};

// Also the conversation list (the one conversation) and the signed-in user name, unless the
// fake Inbox puts its own list in afterwards.
void useFakeChat(state::Container& container, const QJsonObject& fixture);
// The container's fake, or none when it has another source.
FakeChat* fakeChatOf(state::Container& container);

} // namespace kivo::fakes
