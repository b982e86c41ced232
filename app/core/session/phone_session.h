#pragma once
// The signed-in session: the SIP accounts of the registrable lines, the server's client and
// the profile. Immutable: the session controller replaces it as a whole.
#include "core/api/kivo_api.h"
#include "core/api/profile.h"
#include "core/sip/sip_account.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace kivo::session {

// What the call engine needs to register `line`; none when the server gave it no SIP settings.
std::optional<sip::SipAccount> sipAccount(const api::PhoneLine& line);

struct PhoneSession {
    QList<sip::SipAccount> accounts;
    std::shared_ptr<api::KivoApi> api;
    std::optional<api::PhoneProfile> profile;

    // The extension of the profile's first line; without lines, the first account's user name.
    QString extension() const;
    QSet<QString> ownExtensions() const;
    QString displayName() const;
    QString server() const;
    PhoneSession withProfile(api::PhoneProfile profile) const;

    // Sessions are compared by identity: each one made (and each withProfile copy) is new.
    bool operator==(const PhoneSession& o) const { return m_identity == o.m_identity; }

    PhoneSession();

private:
    quint64 m_identity;
};

} // namespace kivo::session
