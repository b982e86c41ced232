/*
 * Turns connection state into the words and addresses of the connection page, in free functions
 * that keep no state. statusRow builds on the two registration functions and lets an unreachable
 * server override whatever the lines report.
 */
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
    // Reached only by a value outside the enumerators above; it keeps the function from ending
    // without a result.
    return {};
}

QString registrationSubtitle(const sip::SipStatus& status)
{
    // An error still held in the status is not shown beside "Connected".
    if (status.registration == sip::RegistrationStatus::registered)
        return {};
    return status.error.value_or(QString());
}

StatusRow statusRow(const sip::SipStatus& status, const data::ServerLink& server)
{
    if (!server.reachable)
        return {registrationText(sip::RegistrationStatus::failed), server.problem};
    return {registrationText(status.registration), registrationSubtitle(status)};
}

QString typedServerAddress(const QString& address)
{
    // Read as the connect screen reads what is typed: a bare address is an https one.
    QString text = address.trimmed();
    // Without a scheme QUrl would read "pbx.local" as a path and find no host.
    if (!text.isEmpty() && !text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https") || scheme == QLatin1String("wss");
    const bool plain = scheme == QLatin1String("http") || scheme == QLatin1String("ws");
    const int ownPort = secure ? 443 : plain ? 80 : -1;
    // Building a new URL from host and port leaves out user info, path and query, and puts the
    // brackets back around an IPv6 host.
    QUrl shown;
    shown.setHost(url.host());
    if (url.port() != -1 && url.port() != ownPort)
        shown.setPort(url.port());
    const QString authority = shown.authority(QUrl::FullyEncoded);
    return scheme == QLatin1String("http") ? QStringLiteral("http://") + authority : authority;
}

QString logCountText(int lines)
{
    return QStringLiteral("%1 events").arg(lines);
}

} // namespace kivo::settings
