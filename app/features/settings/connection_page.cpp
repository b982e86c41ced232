#include "connection_page.h"

#include <QUrl>

namespace kivo::settings {

QString registrationText(sip::RegistrationStatus status)
{
    switch (status) {
    case sip::RegistrationStatus::unregistered:
        return QStringLiteral("Offline");
    case sip::RegistrationStatus::registering:
        return QStringLiteral("Connecting…");
    case sip::RegistrationStatus::registered:
        return QStringLiteral("Connected");
    case sip::RegistrationStatus::failed:
        return QStringLiteral("Not connected");
    }
    return {};
}

QString registrationSubtitle(const sip::SipStatus& status)
{
    if (status.registration == sip::RegistrationStatus::registered)
        return {};
    return status.error.value_or(QString());
}

QString serverHost(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() ? url.host() : QString();
}

QString logCountText(int lines)
{
    return QStringLiteral("%1 events").arg(lines);
}

} // namespace kivo::settings
