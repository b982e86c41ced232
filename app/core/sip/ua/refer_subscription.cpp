#include "refer_subscription.h"

#include "sip_headers.h"

namespace kivo::sip {

std::optional<QPair<int, QString>> sipfragStatus(const QByteArray& body)
{
    QByteArray line = body.left(body.indexOf('\n')).trimmed();
    if (!line.startsWith("SIP/2.0 ") || line.size() < 11)
        return std::nullopt;
    auto code = parseNumber(line.mid(8, 3), 699);
    if (!code || *code < 100 || (line.size() > 11 && line[11] != ' '))
        return std::nullopt;
    return qMakePair(int(*code), QString::fromUtf8(line.mid(12)));
}

void ReferSubscription::requestAnswered(const SipMessage* response, const Cause& failure)
{
    if (m_done)
        return;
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
