#pragma once
// Where the chat screen gets one conversation's data and sends its messages: the session's
// KivoApi by default. Views under test and the gallery put a fake in its place.
#include "core/api/endpoint_results.h"
#include "core/api/api_result.h"
#include "core/state/container.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <chrono>
#include <memory>

namespace kivo::inbox {

class ChatSource {
public:
    virtual ~ChatSource() = default;
    // The signed-in user name, "" without one.
    virtual QString me() const = 0;
    // False while signed out: nothing can be asked.
    virtual bool ready() const = 0;
    virtual void page(const QString& conversation, const api::ChatPageQuery& query,
                      api::ApiCallback<api::ChatPage> done) = 0;
    virtual void send(const QString& conversation, const QString& text, api::ApiCallback<qint64> done) = 0;
    virtual void read(const QString& conversation, api::ApiCallback<api::Done> done) = 0;
    // The conversation's messages holding `text`, as the server finds them (HTTP 404: a server
    // without search).
    virtual void search(const QString& conversation, const QString& text,
                        api::ApiCallback<QList<QJsonObject>> done) = 0;
    // The days from `from` up to `to` that have messages, as day numbers of their local dates
    // (`offset` from UTC).
    virtual void days(const QString& conversation, const QDateTime& from, const QDateTime& to,
                      std::chrono::minutes offset, api::ApiCallback<QSet<qint64>> done) = 0;
};

// The session's client, read at each request.
extern const state::Provider<std::shared_ptr<ChatSource>> chatSourceProvider;

} // namespace kivo::inbox
