/*
 * Works out the user's view of a history call by comparing the numbers in the record with the set
 * of the user's own. The steps build on each other: the direction comes first, the other party is
 * chosen from it, and then follow who answered and which own extension took part. notConnected()
 * and isMissed() later read only these stored results, not the JSON.
 */
#include "call_record.h"

#include "json_read.h"

#include <QRegularExpression>

namespace kivo::api {

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList textForms(const QJsonObject& o, QLatin1StringView key)
{
    QStringList out;
    for (const QJsonValue& v : json::array(o, key, {}))
        out.append(json::textForm(v, key, u"null"_s));
    return out;
}

std::optional<QString> nonEmpty(const QJsonObject& o, QLatin1StringView key)
{
    auto v = json::maybeText(o, key);
    // An empty text counts as absent, so users of these fields need to test only for a value.
    if (v && v->isEmpty())
        return std::nullopt;
    return v;
}

bool anyOwn(const QStringList& values, const QSet<QString>& own)
{
    for (const QString& v : values) {
        if (own.contains(v))
            return true;
    }
    return false;
}

} // namespace

CallRecord CallRecord::fromJson(const QJsonObject& o, const QSet<QString>& own)
{
    static const QRegularExpression plainNumber(QRegularExpression::anchoredPattern(u"\\+?[0-9]+"_s));
    // Splits a service code from the national number behind it: "*7202100000000" gives "*72" and
    // "02100000000". The code part can take up to three digits, but the fixed ten digits after the
    // prefix make it give back the 0.
    static const QRegularExpression codeThenNational(QRegularExpression::anchoredPattern(
        u"([*#][0-9]{1,3})((0|\\+?98)[1-9][0-9]{9})"_s));

    CallRecord r;
    // A record without an id still belongs in the history; it is known as "null".
    r.id = json::textForm(o.value("id"_L1), "id"_L1, u"null"_s);
    r.startedAt = json::localTime(json::truncated(o, "startedAt"_L1));
    r.duration = json::duration(o, "duration"_L1);
    r.active = json::boolean(o, "active"_L1, false);
    // notConnected() compares with upper-case words, so the case is settled here.
    r.outcome = json::text(o, "outcome"_L1, {}).toUpper();
    r.recordings = json::texts(o, "recordings"_L1);
    r.ai = json::text(o, "ai"_L1, {});
    r.roomId = nonEmpty(o, "roomId"_L1);
    r.ourNumber = nonEmpty(o, "ourNumber"_L1);
    r.inboundDid = nonEmpty(o, "inboundDid"_L1);

    const QString dir = json::text(o, "direction"_L1, {}).toLower();
    const QString caller = json::text(o, "callerNumber"_L1, {});
    const QString dest = json::text(o, "destinationNumber"_L1, {});
    const QString source = json::text(o, "sourceNumber"_L1, {});
    const QStringList rung = textForms(o, "rungExtensions"_L1);
    const QStringList dialled = textForms(o, "dialedExtensions"_L1);
    const QStringList numbers = json::texts(o, "numbers"_L1);
    const QList<QJsonObject> answerers = json::objectsOnly(o, "answeredBy"_L1);
    const QString disposition = json::text(o, "disposition"_L1, {}).toUpper();
    const QString originName = json::text(o, "originName"_L1, {}).trimmed();

    const bool inOut = dir == "inbound"_L1 || dir == "outbound"_L1;
    // For a call marked neither inbound nor outbound, the own numbers decide. With own number 101,
    // a call from 102 to 101 becomes inbound, while one from 101 to 102 stays internal.
    const bool internalToMe = !inOut && own.contains(dest) && !caller.isEmpty() && !own.contains(caller);
    const QString callerLower = caller.toLower();
    const bool anonymous = caller.isEmpty() || callerLower == "anonymous"_L1
        || callerLower == "<unknown>"_L1 || callerLower == "unknown"_L1;
    // Covers the hidden callers, including the empty one that internalToMe leaves out. The rung
    // extensions count too, because the destination itself need not be one of the user's.
    const bool rangMe = !inOut && anonymous && (own.contains(dest) || anyOwn(rung, own));

    if (internalToMe || rangMe || dir == "inbound"_L1)
        r.direction = CallRecordDirection::inbound;
    else if (dir == "outbound"_L1)
        r.direction = CallRecordDirection::outbound;
    else
        r.direction = CallRecordDirection::internal;

    QString other;
    if (r.direction == CallRecordDirection::inbound) {
        other = caller;
    } else if (!dest.isEmpty() && !own.contains(dest)) {
        other = dest;
    } else {
        // The destination is empty or the user's own, so the caller stands in unless the number
        // list offers someone else. With own number and caller 101, the list "101", "*72", "205"
        // gives 205: the first is own and the second is not a plain number.
        other = caller;
        for (const QString& n : numbers) {
            if (!own.contains(n) && n != caller && plainNumber.match(n).hasMatch()) {
                other = n;
                break;
            }
        }
    }
    const auto code = codeThenNational.match(other);
    if (code.hasMatch()) {
        r.serviceCode = code.captured(1);
        other = code.captured(2);
    }
    // Only an empty party is replaced; a caller text such as "anonymous" stays as received.
    r.number = other.isEmpty() ? u"Unknown"_s : other;

    // Assumes a colleague answered when the user's phone rang and somebody picked up; the loop
    // withdraws this if one of the answerers is the user.
    bool byColleague = !answerers.isEmpty() && anyOwn(rung, own);
    if (byColleague) {
        for (const QJsonObject& a : answerers) {
            if (own.contains(json::textForm(a.value("extension"_L1), "extension"_L1, {}))) {
                byColleague = false;
                break;
            }
        }
    }
    if (byColleague) {
        QString name;
        for (const QJsonObject& a : answerers) {
            name = json::textForm(a.value("name"_L1), "name"_L1, {}).trimmed();
            if (!name.isEmpty())
                break;
        }
        // Set even when no answerer has a name, because isMissed() tests only for its presence and
        // must not count this call as missed.
        r.answeredByName = name;
        r.answered = false;
    } else {
        // "no answer" itself contains "answer", hence the second test: "ANSWERED" passes and "NO
        // ANSWER" does not. A disposition of "ANSWERED" is enough by itself.
        const QString outcomeLower = r.outcome.toLower();
        r.answered = disposition == "ANSWERED"_L1
            || (outcomeLower.contains("answer"_L1) && !outcomeLower.contains("no answer"_L1));
    }

    // The order is the priority: destination, caller, source, then rung and dialled extensions.
    // The loops run on after a match, so the test for an empty myExtension is what keeps the first
    // one. With own 101 and 102, a call from 101 to 102 gives 102.
    for (const QStringList& candidates : {QStringList{dest, caller, source}, rung, dialled}) {
        for (const QString& c : candidates) {
            if (!r.myExtension && own.contains(c))
                r.myExtension = c;
        }
    }

    if (internalToMe && !originName.isEmpty())
        r.originName = originName;
    return r;
}

std::optional<QString> CallRecord::notConnected() const
{
    // A running call has no final outcome yet, and inbound calls are judged by isMissed() instead.
    if (answered || active || direction == CallRecordDirection::inbound)
        return std::nullopt;
    if (outcome == "BUSY"_L1)
        return u"busy"_s;
    if (outcome == "NO ANSWER"_L1)
        return u"noAnswer"_s;
    if (outcome == "CANCELLED"_L1)
        return u"cancelled"_s;
    if (outcome == "FAILED"_L1 || outcome == "CONGESTION"_L1)
        return u"failed"_s;
    // An outcome outside the words above, or an empty one, gives no reason.
    return std::nullopt;
}

} // namespace kivo::api
