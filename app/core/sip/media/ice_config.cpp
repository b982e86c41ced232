#include "ice_config.h"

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
    for (const sip::IceServer& server : servers) {
        for (const QString& rawUrl : server.urls) {
            const QString url = rawUrl.trimmed();
            const int colon = int(url.indexOf(QLatin1Char(':')));
            const QString scheme = colon > 0 ? url.left(colon).toLower() : QString();
            QString rest = colon > 0 ? url.mid(colon + 1) : QString();
            if (rest.startsWith(QLatin1String("//")))
                rest = rest.mid(2);
            if (rest.isEmpty()) {
                out.ignored.append(rawUrl);
                continue;
            }
            if (scheme == QLatin1String("stun") || scheme == QLatin1String("stuns")) {
                if (out.stun.isEmpty())
                    out.stun = QStringLiteral("stun://") + rest.section(QLatin1Char('?'), 0, 0);
                continue;
            }
            if ((scheme == QLatin1String("turn") || scheme == QLatin1String("turns"))
                && !server.username.isEmpty()) {
                out.turn.append(scheme + QStringLiteral("://") + encode(server.username) + QLatin1Char(':')
                                + encode(server.credential) + QLatin1Char('@') + rest);
                continue;
            }
            out.ignored.append(rawUrl);
        }
    }
    return out;
}

} // namespace kivo::media
