// The Calls rows' "Message" and "Send SMS": a chat with the colleague of the number, else an
// SMS conversation with it, both started by the Inbox through the root's binding.
#include "recents_model.h"

#include "core/data/data_providers.h"
#include "recents_actions.h"

#include <QPointer>

namespace kivo::recents {

QString RecentsModel::colleagueOf(const QString& number) const
{
    // An empty number would match a colleague whose extension is empty.
    if (number.isEmpty())
        return {};
    const auto directory = m_container->read(data::directoryProvider);
    // Until the directory has settled nobody is found, and message() takes the SMS way instead.
    if (const api::DirectoryResult* d = directory.settled()) {
        for (const api::Colleague& p : d->people) {
            // A colleague without a username is passed over, since message() reads an empty result
            // as "no colleague".
            if (p.extension == number && !p.username.isEmpty())
                return p.username;
        }
    }
    return {};
}

bool RecentsModel::canSendSms() const
{
    const RecentsActions a = m_container->read(recentsActionsProvider);
    // The action is a function that may be unset, and calling an unset one throws, so it is tested
    // first.
    return a.canSendSms && a.canSendSms();
}

void RecentsModel::toastFailure(const QString& failure)
{
    // An empty failure means there is nothing to report.
    if (!failure.isEmpty())
        Q_EMIT toast(failure);
}

void RecentsModel::message(int row)
{
    const api::CallRecord* call = firstCall(row);
    if (!call)
        return;
    const QString colleague = colleagueOf(call->number);
    // text() looks the row up again and makes its own check that SMS can be sent.
    if (colleague.isEmpty())
        return text(row);
    // The answer may come after the model is gone; the guarded pointer is null by then and the
    // failure is dropped.
    QPointer<RecentsModel> self(this);
    m_container->read(recentsActionsProvider).messageColleague(colleague, [self](const QString& failure) {
        if (self)
            self->toastFailure(failure);
    });
}

void RecentsModel::text(int row)
{
    const api::CallRecord* call = firstCall(row);
    if (!call || !canSendSms())
        return;
    const QList<api::StartChannel> channels = m_container->read(recentsActionsProvider).smsChannels();
    // A single channel leaves nothing to choose, so the conversation starts at once.
    if (channels.size() == 1)
        return textFrom(call->number, channels.first().id);
    QVariantList choices;
    for (const api::StartChannel& c : channels)
        choices.append(QVariantMap{{QStringLiteral("label"), c.name}, {QStringLiteral("icon"), QStringLiteral("sim-card")},
            {QStringLiteral("value"), c.id}});
    // With no channels at all nothing is asked and nothing is sent.
    if (!choices.isEmpty())
        Q_EMIT smsChannelAsked(call->number, choices);
}

void RecentsModel::textFrom(const QString& number, const QString& channel)
{
    // text() hands over the call's number unchecked, so a call without one ends here.
    if (number.isEmpty() || channel.isEmpty())
        return;
    QPointer<RecentsModel> self(this);
    m_container->read(recentsActionsProvider).textNumber(number, channel, [self](const QString& failure) {
        if (self)
            self->toastFailure(failure);
    });
}

} // namespace kivo::recents
