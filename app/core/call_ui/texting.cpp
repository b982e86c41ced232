/*
 * Decides how a text to an outside number begins. startSms reads the channels from the bound
 * hooks, smsStart chooses between going ahead and asking, and a choice made in the view comes back
 * through textFrom.
 */
#include "texting.h"

#include <QVariantMap>

namespace kivo::call_ui {

using namespace Qt::StringLiterals;

const state::Provider<Texting> textingProvider("texting", [](state::Ref&) { return Texting(); });

// At most one field is filled: one channel gives `channel`, two give two `choices`, none leaves
// both empty.
SmsStart smsStart(const QList<api::StartChannel>& channels)
{
    SmsStart start;
    if (channels.size() == 1) {
        start.channel = channels.first().id;
        return start;
    }
    for (const api::StartChannel& c : channels)
        start.choices.append(QVariantMap{{u"label"_s, c.name}, {u"icon"_s, u"sim-card"_s}, {u"value"_s, c.id}});
    return start;
}

// `done` is passed on only when the single channel is used; after `ask` the view gives its own to
// textFrom.
void startSms(state::Container& c, const QString& number, const std::function<void(const QVariantList&)>& ask,
              Texting::Done done)
{
    const Texting t = c.read(textingProvider);
    if (number.isEmpty() || !t.canSendSms())
        return;
    const SmsStart start = smsStart(t.smsChannels());
    if (!start.channel.isEmpty())
        t.textNumber(number, start.channel, std::move(done));
    else if (!start.choices.isEmpty())
        ask(start.choices);
}

void textFrom(state::Container& c, const QString& number, const QString& channel, Texting::Done done)
{
    if (number.isEmpty() || channel.isEmpty())
        return;
    c.read(textingProvider).textNumber(number, channel, std::move(done));
}

} // namespace kivo::call_ui
