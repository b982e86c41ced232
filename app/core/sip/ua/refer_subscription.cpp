/*
 * Turns the answer to a REFER and the NOTIFYs after it into signals, with at most one final
 * outcome. Both methods return at once when m_done is set, and they set it before emitting the
 * final signal, so a slot already sees isDone() as true.
 */
#include "refer_subscription.h"

namespace kivo::sip {

void ReferSubscription::requestAnswered(const SipMessage* response, const Cause& failure)
{
    if (m_done)
        return;
    // Acceptance leaves m_done false, because the outcome comes with a later NOTIFY. A null
    // response counts as failure.
    if (response && response->statusCode < 300) {
        emit accepted();
        return;
    }
    m_done = true;
    emit requestFailed(failure);
}

void ReferSubscription::notifyReceived(const SipMessage& notify)
{
    if (m_done)
        return;
    const auto status = sipfragStatus(notify.body);
    // A body without a readable status is ignored and the wait goes on.
    if (!status)
        return;
    if (status->first < 200) {
        emit progress(status->first, status->second);
        return;
    }
    m_done = true;
    if (status->first < 300)
        emit succeeded(status->first, status->second);
    else
        emit failed(status->first, status->second);
}

} // namespace kivo::sip
