// The call screen's "Message" and quick replies: what is offered for the caller, and handing the
// conversation or the text to the chats through the root's binding.
#include "call_screen_model.h"

#include "core/call_ui/texting.h"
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

call_ui::Texting texting(state::Container* c)
{
    return c ? c->read(call_ui::textingProvider) : call_ui::Texting();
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
    if (route().kind != MessageRoute::sms)
        return {};
    return call_ui::smsStart(texting(container()).smsChannels()).choices;
}

void CallScreenModel::message(const QString& channel)
{
    const MessageRoute r = route();
    const call_ui::Texting t = texting(container());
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
    const QString chosen = channel.isEmpty() ? call_ui::smsStart(t.smsChannels()).channel : channel;
    if (chosen.isEmpty())
        return;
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
