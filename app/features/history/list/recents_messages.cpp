// The Calls rows' "Message" and "Send SMS": a chat with the colleague of the number, else an
// SMS conversation with it, both started by the Inbox through the root's binding.
#include "recents_model.h"

#include "core/data/data_providers.h"
#include "core/call_ui/texting.h"

#include <QPointer>

namespace kivo::history {

// Gives the username, not the extension, since that is what a chat is started with. Colleagues
// without one are passed over, and an unsettled directory gives an empty result, so callers then
// treat the number as having no chat.
QString RecentsModel::colleagueOf(const QString& number) const
{
    if (number.isEmpty())
        return {};
    const auto directory = m_container->read(data::directoryProvider);
    if (const api::DirectoryResult* d = directory.settled()) {
        for (const api::Colleague& p : d->people) {
            if (p.extension == number && !p.username.isEmpty())
                return p.username;
        }
    }
    return {};
}

bool RecentsModel::canSendSms() const
{
    return m_container->read(call_ui::textingProvider).canSendSms();
}

// An empty text means there is nothing to report.
void RecentsModel::toastFailure(const QString& failure)
{
    if (!failure.isEmpty())
        Q_EMIT failed(failure);
}

// A number without a chat partner falls through to the SMS path, which looks up the row again.
void RecentsModel::message(int row)
{
    const api::CallRecord* call = firstCall(row);
    if (!call)
        return;
    const QString colleague = colleagueOf(call->number);
    if (colleague.isEmpty())
        return text(row);
    // The callback may run after the model is gone; the guarded pointer turns it into a no-op
    // then.
    QPointer<RecentsModel> self(this);
    m_container->read(call_ui::textingProvider).messageColleague(colleague, [self](const QString& failure) {
        if (self)
            self->toastFailure(failure);
    });
}

void RecentsModel::text(int row)
{
    const api::CallRecord* call = firstCall(row);
    if (!call)
        return;
    QPointer<RecentsModel> self(this);
    // Copied because `call` points into the list's snapshot, which a rebuild can replace before
    // the callbacks run.
    const QString number = call->number;
    call_ui::startSms(*m_container, number, [self, number](const QVariantList& choices) {
        if (self)
            Q_EMIT self->smsChannelAsked(number, choices);
    }, [self](const QString& failure) {
        if (self)
            self->toastFailure(failure);
    });
}

// Takes the number instead of a row, so rows that moved while a channel was being chosen do not
// change who is texted.
void RecentsModel::textFrom(const QString& number, const QString& channel)
{
    QPointer<RecentsModel> self(this);
    call_ui::textFrom(*m_container, number, channel, [self](const QString& failure) {
        if (self)
            self->toastFailure(failure);
    });
}

} // namespace kivo::history
