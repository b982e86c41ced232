// The call screen's "Message" and quick replies: what is offered for the caller, and handing the
// conversation or the text to the chats through the root's binding.
#include "call_screen_model.h"

#include "core/data/data_providers.h"
#include "features/calls/callable.h"
#include "core/l10n/translation.h"

#include <QPointer>

namespace kivo::call_screen {

namespace {

QList<api::Colleague> colleagues(state::Container* c)
{
    if (!c)
        return {};
    const auto directory = c->read(data::directoryProvider);
    const api::DirectoryResult* d = directory.settled();
    return d ? d->people : QList<api::Colleague>();
}

CallTexting texting(state::Container* c)
{
    return c ? c->read(callTextingProvider) : CallTexting();
}

} // namespace

MessageRoute CallScreenModel::route() const
{
    if (!hasCall())
        return {};
    return messageRoute(remoteNumber(), colleagues(container()), texting(container()).canSendSms());
}

bool CallScreenModel::offersMessage() const { return route().kind != MessageRoute::none; }

bool CallScreenModel::offersQuickReply() const
{
    return hasCall() && calls::callable(remoteNumber()) && texting(container()).canQuickReply(remoteNumber());
}

QVariantList CallScreenModel::messageChannels() const
{
    QVariantList out;
    if (route().kind != MessageRoute::sms)
        return out;
    const QList<api::StartChannel> channels = texting(container()).smsChannels();
    if (channels.size() < 2)
        return out;
    for (const api::StartChannel& ch : channels)
        out.append(QVariantMap{{QStringLiteral("label"), ch.name}, {QStringLiteral("icon"), QStringLiteral("sim-card")},
            {QStringLiteral("value"), ch.id}});
    return out;
}

void CallScreenModel::message(const QString& channel)
{
    const MessageRoute r = route();
    const CallTexting t = texting(container());
    QPointer<CallScreenModel> self(this);
    // A refusal is the server's own words; a conversation that opens needs no word.
    auto done = [self](const QString& failure) {
        if (self && !failure.isEmpty())
            Q_EMIT self->failed(failure);
    };
    if (r.kind == MessageRoute::chat) {
        dismissOnceEnded();
        t.messageColleague(r.username, done);
        return;
    }
    if (r.kind != MessageRoute::sms)
        return;
    QString chosen = channel;
    if (chosen.isEmpty()) {
        const QList<api::StartChannel> channels = t.smsChannels();
        if (channels.size() != 1)
            return;
        chosen = channels.first().id;
    }
    const QString number = remoteNumber();
    dismissOnceEnded();
    t.textNumber(number, chosen, done);
}

void CallScreenModel::quickReply(const QString& text)
{
    if (!hasCall() || text.trimmed().isEmpty())
        return;
    const QString number = remoteNumber();
    // A ringing call is declined; the text goes whatever becomes of the call.
    if (!ended())
        hangUp();
    QPointer<CallScreenModel> self(this);
    texting(container()).quickReply(number, text, [self](const QString& failure) {
        if (!self)
            return;
        if (failure.isEmpty())
            Q_EMIT self->toast(l10n::tr(QStringLiteral("Message sent")), {});
        else
            Q_EMIT self->failed(l10n::tr(QStringLiteral("Couldn't send the message")));
    });
}

} // namespace kivo::call_screen
