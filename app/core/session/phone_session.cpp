/*
 * Answers questions about a session from its profile, or for the server from its client, and falls
 * back to the first SIP account and then to an empty value.
 */
#include "phone_session.h"


namespace kivo::session {

namespace {
quint64 nextIdentity()
{
    static quint64 next = 0;
    return ++next;
}
} // namespace

std::optional<sip::SipAccount> sipAccount(const api::PhoneLine& line)
{
    if (!line.account)
        return std::nullopt;
    const api::LineAccount& from = *line.account;
    sip::SipAccount a;
    a.wssUrl = from.wssUrl;
    a.domain = from.domain;
    a.id = line.id;
    a.label = line.label;
    a.number = line.number;
    a.username = from.username;
    a.password = from.password;
    a.displayName = from.displayName;
    a.iceServers = from.iceServers;
    return a;
}

PhoneSession::PhoneSession()
    : m_identity(nextIdentity())
{
}

QString PhoneSession::extension() const
{
    if (profile && !profile->lines.isEmpty())
        return profile->lines.first().extension;
    return accounts.isEmpty() ? QString() : accounts.first().username;
}

QSet<QString> PhoneSession::ownExtensions() const
{
    QSet<QString> out;
    // A profile without lines gives an empty set here, whereas extension() then goes on to the
    // first account.
    if (profile) {
        for (const api::PhoneLine& l : profile->lines)
            out.insert(l.extension);
    } else if (!accounts.isEmpty()) {
        out.insert(accounts.first().username);
    }
    return out;
}

QString PhoneSession::displayName() const
{
    if (profile)
        return profile->displayName;
    if (accounts.isEmpty())
        return {};
    const sip::SipAccount& a = accounts.first();
    return a.displayName.value_or(a.username);
}

QString PhoneSession::server() const
{
    if (api)
        return api->server();
    return accounts.isEmpty() ? QString() : accounts.first().wssUrl;
}

PhoneSession PhoneSession::withProfile(api::PhoneProfile p) const
{
    // Starts from a new session because a plain copy of this one would carry the same m_identity
    // and compare equal to it, so the changed profile would go unnoticed by a comparison.
    PhoneSession copy;
    copy.accounts = accounts;
    copy.api = api;
    copy.profile = std::move(p);
    return copy;
}

} // namespace kivo::session
