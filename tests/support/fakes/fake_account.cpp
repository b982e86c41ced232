/*
 * Replaces the signed-in devices and phone codes providers of a container with answers taken from
 * a JSON world. Devices have their relative times rewritten before they are parsed, while codes
 * are parsed as written. A key left out of the world leaves its provider untouched, and results
 * are captured by value, so the world need not outlive the call.
 */
#include "fake_account.h"

#include "core/api/api_result.h"
#include "core/data/data_providers.h"

#include <QDateTime>
#include <QJsonArray>

namespace kivo::fakes {

namespace {

// "now-600" as seconds since the epoch, so that a shot reads the same at any hour.
QJsonValue timeOf(const QJsonValue& v, qint64 now)
{
    // A number gives an empty string here, so a plain timestamp is returned unchanged. For
    // "now-600" the first four characters are skipped and 600 is subtracted: with now at 1000000
    // the result is 999400. A bare "now" leaves nothing to parse, which counts as 0.
    const QString text = v.toString();
    if (text.startsWith(QLatin1String("now")))
        return double(now - text.mid(4).toLongLong());
    return v;
}

} // namespace

void useAccountWorld(state::Container& c, const QJsonObject& world)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A failure status wins over a device list when the world gives both.
    if (world.contains(QStringLiteral("devicesFail"))) {
        const int status = world.value(QStringLiteral("devicesFail")).toInt();
        c.overrideWith(data::signedInDevicesProvider,
            std::make_shared<state::AsyncProvider<api::SignedInDevices>>(data::signedInDevicesProvider.name(),
                [status](state::Ref&, state::Resolver<api::SignedInDevices> done) {
                    done.fail(std::make_exception_ptr(api::KivoApiException(QStringLiteral("Not found"), status)));
                }));
    } else if (world.contains(QStringLiteral("devices"))) {
        QJsonObject o = world.value(QStringLiteral("devices")).toObject();
        QJsonArray devices;
        for (const QJsonValue& v : o.value(QStringLiteral("devices")).toArray()) {
            // This is a copy, so the changed device goes into a new array that later replaces the
            // old one in o, whose other keys stay as they were.
            QJsonObject d = v.toObject();
            for (const char* key : {"lastSeenAt", "createdAt"}) {
                if (d.contains(QLatin1String(key)))
                    d.insert(QLatin1String(key), timeOf(d.value(QLatin1String(key)), now));
            }
            devices.append(d);
        }
        o.insert(QStringLiteral("devices"), devices);
        const api::SignedInDevices list = api::SignedInDevices::fromJson(o);
        c.overrideWith(data::signedInDevicesProvider,
            std::make_shared<state::AsyncProvider<api::SignedInDevices>>(data::signedInDevicesProvider.name(),
                [list](state::Ref&, state::Resolver<api::SignedInDevices> done) { done(list); }));
    }
    if (world.contains(QStringLiteral("codes"))) {
        QList<api::PhoneCode> codes;
        for (const QJsonValue& v : world.value(QStringLiteral("codes")).toArray())
            codes.append(api::PhoneCode::fromJson(v.toObject()));
        c.overrideWith(data::phoneCodesProvider,
            std::make_shared<state::AsyncProvider<QList<api::PhoneCode>>>(data::phoneCodesProvider.name(),
                [codes](state::Ref&, state::Resolver<QList<api::PhoneCode>> done) { done(codes); }));
    }
}

} // namespace kivo::fakes
