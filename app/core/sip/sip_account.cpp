/*
 * Checks that an account can register and looks up ICE entry values; the first match of a repeated
 * key wins.
 */
#include "sip_account.h"

namespace kivo::sip {

bool SipAccount::isComplete() const
{
    return !wssUrl.isEmpty() && !domain.isEmpty() && !username.isEmpty() && !password.isEmpty();
}

QString SipAccount::iceValue(const IceServerEntry& server, const QString& key)
{
    for (const auto& [k, v] : server) {
        if (k == key)
            return v;
    }
    return {};
}

} // namespace kivo::sip
