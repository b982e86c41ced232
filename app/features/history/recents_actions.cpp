/*
 * Decides how an SMS from the call history begins and supplies the inert hooks used until real
 * ones are bound. startSms either texts at once or hands the choices to the view, which comes back
 * through textFrom.
 */
#include "recents_actions.h"

#include <QVariantMap>

namespace kivo::history {

using namespace Qt::StringLiterals;

const state::Provider<RecentsActions> recentsActionsProvider("recentsActions", [](state::Ref&) {
    // Every hook is filled because textFrom calls textNumber unchecked, and calling an empty
    // std::function throws.
    RecentsActions a;
    a.canSendSms = [] { return false; };
    a.smsChannels = [] { return QList<api::StartChannel>(); };
    a.messageColleague = [](const QString&, RecentsActions::Done) {};
    a.textNumber = [](const QString&, const QString&, RecentsActions::Done) {};
    return a;
});

SmsStart smsStart(const QList<api::StartChannel>& channels)
{
    SmsStart start;
    // One channel fills only `channel`, several fill only `choices`, and none leaves both empty.
    if (channels.size() == 1) {
        start.channel = channels.first().id;
        return start;
    }
    for (const api::StartChannel& c : channels)
        start.choices.append(QVariantMap{{u"label"_s, c.name}, {u"icon"_s, u"sim-card"_s}, {u"value"_s, c.id}});
    return start;
}

void startSms(state::Container& c, const QString& number, const std::function<void(const QVariantList&)>& ask,
              RecentsActions::Done done)
{
    const RecentsActions a = c.read(recentsActionsProvider);
    if (number.isEmpty() || !a.canSendSms || !a.canSendSms())
        return;
    // With both fields empty neither branch below runs, and `done` is not called.
    const SmsStart start = smsStart(a.smsChannels());
    if (!start.channel.isEmpty())
        a.textNumber(number, start.channel, std::move(done));
    else if (!start.choices.isEmpty())
        ask(start.choices);
}

void textFrom(state::Container& c, const QString& number, const QString& channel, RecentsActions::Done done)
{
    if (number.isEmpty() || channel.isEmpty())
        return;
    c.read(recentsActionsProvider).textNumber(number, channel, std::move(done));
}

} // namespace kivo::history
