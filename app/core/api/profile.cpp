/*
 * Builds a PhoneProfile from the server's JSON object in one pass, from the outside in.
 * PhoneProfile::fromJson reads the user, device and tenant parts, then hands each line to
 * PhoneLine::fromJson, which in turn uses CallerId::fromJson and readAccount. A line's account is
 * set only when it carries a "sip" object, and registrable later filters on exactly that.
 */
#include "profile.h"

#include "json_read.h"

#include <QRegularExpression>

namespace kivo::api {

using namespace Qt::Literals::StringLiterals;

namespace {

// A list value is reduced to its first element: "urls" holding ["a", "b"] is stored as "a". An
// empty list has no first element, so it is refused before first() is called.
IceServerEntry readIceServer(const QJsonObject& item)
{
    IceServerEntry entry;
    for (auto it = item.constBegin(); it != item.constEnd(); ++it) {
        QJsonValue v = it.value();
        if (v.isArray()) {
            const QJsonArray list = v.toArray();
            if (list.isEmpty())
                json::fail("iceServers"_L1, "holds an empty list");
            v = list.first();
        }
        entry.append({it.key(), json::textForm(v, "iceServers"_L1, u"null"_s)});
    }
    return entry;
}

LineAccount readAccount(const QJsonObject& sip)
{
    LineAccount a;
    a.wssUrl = json::text(sip, "wssUrl"_L1);
    a.domain = json::text(sip, "domain"_L1);
    a.username = json::text(sip, "username"_L1);
    a.password = json::text(sip, "password"_L1);
    a.displayName = json::maybeText(sip, "displayName"_L1);
    for (const QJsonObject& item : json::objects(sip, "iceServers"_L1, false))
        a.iceServers.append(readIceServer(item));
    return a;
}

} // namespace

CallerId CallerId::fromJson(const QJsonObject& o)
{
    CallerId c;
    c.number = json::text(o, "number"_L1);
    c.prefix = json::text(o, "prefix"_L1, {});
    c.label = json::maybeText(o, "label"_L1);
    c.aliasOf = json::maybeText(o, "aliasOf"_L1);
    return c;
}

QString CallerId::digits(const QString& text)
{
    QString out;
    for (QChar ch : text) {
        if (ch >= u'0' && ch <= u'9')
            out.append(ch);
    }
    return out;
}

QString CallerId::dialTarget(const QString& number) const
{
    // Anchored, so the whole number must be 0, 98 or +98 followed by ten digits, the first not
    // zero. With prefix "9", "02112345678" becomes "902112345678", while "112" is dialled
    // unchanged.
    static const QRegularExpression national(
        QRegularExpression::anchoredPattern(u"(0|\\+?98)[1-9][0-9]{9}"_s));
    if (prefix.isEmpty())
        return number;
    return national.match(number).hasMatch() ? prefix + number : number;
}

PhoneLine PhoneLine::fromJson(const QJsonObject& o)
{
    PhoneLine l;
    // Read as 64 bits and checked before narrowing, so 2147483648 is reported as out of range
    // instead of turning into a different int.
    const qint64 id = json::integer(o, "id"_L1);
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        json::fail("id"_L1, "is out of range");
    l.id = int(id);
    l.extension = json::text(o, "extension"_L1);
    l.number = json::text(o, "number"_L1, {});
    l.label = json::text(o, "label"_L1, {});
    json::maybeText(o, "trunk"_L1);
    for (const QJsonValue& alias : json::array(o, "aliases"_L1, {}))
        json::textForm(alias, "aliases"_L1, {});
    for (const QJsonObject& item : json::objects(o, "callerIds"_L1, false))
        l.callerIds.append(CallerId::fromJson(item));
    if (auto sip = json::maybeObject(o, "sip"_L1))
        l.account = readAccount(*sip);
    return l;
}

PhoneProfile PhoneProfile::fromJson(const QJsonObject& o)
{
    PhoneProfile p;
    const QJsonObject user = json::object(o, "user"_L1);
    const QJsonObject device = json::object(o, "device"_L1);
    p.username = json::text(user, "username"_L1);
    p.displayName = json::text(user, "displayName"_L1);
    p.avatarVersion = json::integer(user, "avatarVersion"_L1, 0);
    p.deviceName = json::text(device, "name"_L1);
    // The result is dropped: the device id is read but has no field in the profile.
    json::text(device, "id"_L1);
    if (auto tenant = json::maybeObject(o, "tenant"_L1)) {
        p.tenantName = json::maybeText(*tenant, "name"_L1);
        p.language = json::maybeText(*tenant, "language"_L1);
        if (auto branding = json::maybeObject(*tenant, "branding"_L1))
            p.accentColor = json::maybeText(*branding, "accentColor"_L1);
    }
    for (const QJsonObject& item : json::objects(o, "lines"_L1, false))
        p.lines.append(PhoneLine::fromJson(item));
    // The whole object is copied, so fields that have no member here survive in the saved form.
    // The token is removed from the copy only, and since nothing above reads it, the copy parses
    // to the same profile.
    p.json = o;
    p.json.remove("token"_L1);
    return p;
}

QList<PhoneLine> PhoneProfile::registrable() const
{
    QList<PhoneLine> out;
    for (const PhoneLine& l : lines) {
        if (l.account)
            out.append(l);
    }
    return out;
}

} // namespace kivo::api
