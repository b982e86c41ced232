#include "ice_config.h"

#include "media_log.h"

#include <QUrl>

namespace kivo::media {
namespace {

QString encode(const QString& s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

} // namespace

IceUris iceUris(const QList<sip::IceServer>& servers)
{
    IceUris out;
    // A server left out changes which paths a call can take: say so where someone looks.
    auto skip = [&out](const QString& url, const char* why) {
        out.ignored.append(url);
        qCWarning(mediaLog, "ICE server %s not used: %s", qPrintable(url), why);
    };
    for (const sip::IceServer& server : servers) {
        for (const QString& rawUrl : server.urls) {
            const QString url = rawUrl.trimmed();
            const int colon = int(url.indexOf(QLatin1Char(':')));
            const QString scheme = colon > 0 ? url.left(colon).toLower() : QString();
            QString rest = colon > 0 ? url.mid(colon + 1) : QString();
            if (rest.startsWith(QLatin1String("//")))
                rest = rest.mid(2);
            if (rest.isEmpty()) {
                skip(rawUrl, "no host");
                continue;
            }
            if (scheme == QLatin1String("stun")) {
                if (out.stun.isEmpty())
                    out.stun = QStringLiteral("stun://") + rest.section(QLatin1Char('?'), 0, 0);
                continue;
            }
            if (scheme == QLatin1String("stuns")) {
                // libnice asks STUN servers over UDP only; sending the request in the clear
                // instead would quietly drop the TLS the account asked for.
                skip(rawUrl, "STUN over TLS is not supported");
                continue;
            }
            if (scheme == QLatin1String("turn") || scheme == QLatin1String("turns")) {
                if (server.username.isEmpty()) {
                    skip(rawUrl, "TURN needs a username and credential");
                    continue;
                }
                out.turn.append(scheme + QStringLiteral("://") + encode(server.username) + QLatin1Char(':')
                                + encode(server.credential) + QLatin1Char('@') + rest);
                continue;
            }
            skip(rawUrl, "unknown scheme");
        }
    }
    return out;
}

} // namespace kivo::media
