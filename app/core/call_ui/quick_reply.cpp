/*
 * Sends a text reply to a caller, either to a colleague's chat or through an outside channel.
 * prime asks once per client whether such channels exist and stores the answer on the client, can
 * reads it without a request, and send opens a conversation and delivers the text into it. Replies
 * arrive later, so the callbacks hold the client through a QPointer and check it before use.
 */
#include "quick_reply.h"

#include "call_ui_log.h"
#include "core/api/kivo_api.h"

#include <QDebug>
#include <QPointer>
#include <memory>

namespace kivo::call_ui::QuickReply {

namespace {

// The answer lives on the client object, so it goes with it and a new session starts unknown.
const char* const kSmsProperty = "kivoQuickReplySms";
constexpr qsizetype kShortestOutside = 6;

const api::Colleague* reachableColleague(const QList<api::Colleague>& people, const QString& number)
{
    // A colleague without a username is passed over, as chatStart is given the username. The
    // result points into the caller's list and is valid only as long as that list is.
    for (const api::Colleague& c : people)
        if (c.extension == number && !c.username.isEmpty())
            return &c;
    return nullptr;
}

} // namespace

void prime(api::KivoApi* api, std::function<void()> known)
{
    if (!api || api->property(kSmsProperty).isValid())
        return;
    // Stored first, so a second call meanwhile asks nothing.
    api->setProperty(kSmsProperty, false);
    QPointer<api::KivoApi> client(api);
    api->chatStartChannels([client, known](api::ApiResult<QList<api::StartChannel>> r) {
        // When the client is gone, known is not called either.
        if (!client)
            return;
        // A failed request also stores false, and the property stays valid, so prime does not ask
        // again for this client.
        client->setProperty(kSmsProperty, bool(r) && !r.value().isEmpty());
        if (known)
            known();
    });
}

bool can(const api::KivoApi* api, const QList<api::Colleague>& people, const QString& number)
{
    if (!api)
        return false;
    // Colleagues come first, so a short extension such as "204" is accepted whatever the stored
    // answer.
    if (reachableColleague(people, number))
        return true;
    // Counts characters, not digits: "+12345" has six and passes. Before prime's reply the
    // property reads as false.
    if (number.size() >= kShortestOutside)
        return api->property(kSmsProperty).toBool();
    return false;
}

void send(api::KivoApi* api, const QList<api::Colleague>& people, const QString& number, const QString& text,
    std::function<void(bool)> done, Deliver deliver)
{
    // No value means success here, and done then gets true.
    auto finish = [number, done](std::optional<QString> failure) {
        if (failure)
            qCInfo(callUiLog).noquote() << QStringLiteral("quick reply: to %1 failed: %2").arg(number, *failure);
        else
            qCInfo(callUiLog).noquote() << QStringLiteral("quick reply: sent to %1").arg(number);
        if (done)
            done(!failure);
    };
    if (!api)
        return finish(QStringLiteral("not signed in"));
    QPointer<api::KivoApi> client(api);
    // A deliver given by the caller replaces only the last step; the conversation is still opened
    // through the client.
    if (!deliver) {
        deliver = [client](const QString& conversation, const QString& body, std::function<void(const QString&)> sent) {
            if (!client)
                return sent(QStringLiteral("signed out"));
            client->chatSend(conversation, body, [sent](api::ApiResult<qint64> r) {
                sent(r ? QString() : r.error().message());
            });
        };
    }
    auto into = [text, finish, deliver](api::ApiResult<QString> conversation) {
        if (!conversation)
            return finish(conversation.error().message());
        deliver(conversation.value(), text, [finish](const QString& failure) {
            // deliver reports success as an empty string, which is turned into the missing value
            // finish expects.
            finish(failure.isEmpty() ? std::nullopt : std::optional<QString>(failure));
        });
    };
    if (const api::Colleague* colleague = reachableColleague(people, number)) {
        api->chatStart({colleague->username}, into);
        return;
    }
    // Asked again: the channels may have changed since prime.
    api->chatStartChannels([client, number, into, finish](api::ApiResult<QList<api::StartChannel>> channels) {
        if (!channels)
            return finish(channels.error().message());
        // The length is checked only after the reply, so a number that is too short still costs
        // one request.
        if (channels.value().isEmpty() || number.size() < kShortestOutside)
            return finish(QStringLiteral("no channel for texting %1").arg(number));
        if (!client)
            return finish(QStringLiteral("signed out"));
        // With several channels the first one listed is used.
        client->chatStartInChannel(channels.value().first().id, number, into);
    });
}

} // namespace kivo::call_ui::QuickReply
