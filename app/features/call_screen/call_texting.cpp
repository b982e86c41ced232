#include "call_texting.h"

#include "features/calls/callable.h"

namespace kivo::call_screen {

namespace {
// Shorter numbers are extensions or service codes, which cannot take an SMS.
constexpr qsizetype kShortestOutside = 6;
} // namespace

MessageRoute messageRoute(const QString& number, const QList<api::Colleague>& people, bool canSendSms)
{
    if (!calls::callable(number))
        return {};
    for (const api::Colleague& c : people)
        if (c.extension == number && !c.username.isEmpty())
            return {MessageRoute::chat, c.username};
    if (canSendSms && number.size() >= kShortestOutside)
        return {MessageRoute::sms, {}};
    return {};
}

} // namespace kivo::call_screen
