/*
 * Builds calls from a fixture's JSON and gives them to an engine that works without a network.
 * Each operation is written down as text or, for statistics, counted; of the operations only hold
 * and mute alter the calls shown. useFakeCalls publishes the calls first, then overrides the
 * container's engine, directory, rooms and other-device calls with fixed values. The engine it
 * returns is the object the container holds, so a caller can read the operations from it. The
 * notice has its own function because it goes straight to a live notifier.
 */
#include "fake_calls.h"

#include "core/data/data_providers.h"
#include "core/l10n/preference_providers.h"
#include "core/l10n/preferences.h"

#include <QJsonArray>

namespace kivo::fakes {

using sip::CallInfo;

void FakeCallEngine::call(const QString& number, std::optional<int> line, std::function<void(bool)> done)
{
    ops << QStringLiteral("call %1 %2").arg(number).arg(line.value_or(0));
    if (done)
        done(true);
}

void FakeCallEngine::setHeld(const QString& id, bool held)
{
    // The flag is written as 1 or 0, so holding c1 gives "held c1 1".
    ops << QStringLiteral("held %1 %2").arg(id).arg(held);
    change(id, {.held = held});
}

void FakeCallEngine::setMuted(const QString& id, bool muted)
{
    ops << QStringLiteral("muted %1 %2").arg(id).arg(muted);
    change(id, {.muted = muted});
}

// Works on a copy of the list and publishes it whole. An id that matches nothing still publishes
// the unchanged list, and calls that share an id all change.
void FakeCallEngine::change(const QString& id, const CallInfo::Changes& c)
{
    QList<CallInfo> calls = currentCalls();
    for (CallInfo& call : calls)
        if (call.id() == id)
            call = call.copyWith(c);
    publishCalls(calls);
}

// Answers at once, whatever the id, so done must be callable. Without fixture statistics the
// answer is nullopt.
void FakeCallEngine::liveStats(const QString& id, std::function<void(std::optional<sip::CallStats>)> done)
{
    Q_UNUSED(id);
    ++statsReads;
    done(stats);
}

namespace {

// Compares with the app's own phase names. An unknown or empty name gives nullopt, which
// callFromJson turns into active.
std::optional<sip::CallPhase> phaseNamed(const QString& name)
{
    for (auto p : {sip::CallPhase::dialing, sip::CallPhase::ringing, sip::CallPhase::connecting,
                   sip::CallPhase::active, sip::CallPhase::ended})
        if (sip::phaseName(p) == name)
            return p;
    return std::nullopt;
}

// Keeps a missing text apart from an empty one: "name": "" gives an empty string, while null, a
// number or no key gives nullopt.
std::optional<QString> text(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

} // namespace

CallInfo callFromJson(const QJsonObject& o, const QDateTime& now)
{
    CallInfo::Fields f;
    f.id = o.value(QStringLiteral("id")).toString(QStringLiteral("c1"));
    f.sipCallId = text(o, "sipCallId");
    f.lineId = o.value(QStringLiteral("lineId")).toInt(1);
    f.ourNumber = text(o, "ourNumber");
    f.direction = o.value(QStringLiteral("direction")).toString() == QLatin1String("incoming")
        ? sip::CallDirection::incoming : sip::CallDirection::outgoing;
    f.phase = phaseNamed(o.value(QStringLiteral("phase")).toString()).value_or(sip::CallPhase::active);
    f.remoteNumber = o.value(QStringLiteral("number")).toString();
    f.remoteName = text(o, "name");
    f.held = o.value(QStringLiteral("held")).toBool();
    f.muted = o.value(QStringLiteral("muted")).toBool();
    // Tests for the key, not its value, so 0 means answered just now and no key means no answer
    // time.
    if (o.contains(QStringLiteral("answered")))
        f.answeredAt = now.addSecs(-o.value(QStringLiteral("answered")).toInt());
    f.endReason = text(o, "endReason");
    const QJsonObject t = o.value(QStringLiteral("transfer")).toObject();
    // An empty transfer object counts as none; a status other than done or failed reads as
    // sending.
    if (!t.isEmpty()) {
        const QString s = t.value(QStringLiteral("status")).toString();
        f.transfer = sip::CallTransfer{t.value(QStringLiteral("target")).toString(),
            s == QLatin1String("done") ? sip::TransferStatus::done
            : s == QLatin1String("failed") ? sip::TransferStatus::failed : sip::TransferStatus::sending,
            now.addSecs(-t.value(QStringLiteral("ago")).toInt())};
    }
    return CallInfo(f);
}

std::shared_ptr<FakeCallEngine> useFakeCalls(state::Container& c, const QJsonObject& fixture)
{
    // One reading serves all calls, so two calls answered 83 and 80 seconds ago stay exactly 3
    // seconds apart.
    const QDateTime now = QDateTime::currentDateTime();
    auto engine = std::make_shared<FakeCallEngine>();
    QList<CallInfo> calls;
    for (const QJsonValue& v : fixture.value(QStringLiteral("calls")).toArray())
        calls << callFromJson(v.toObject(), now);
    engine->show(calls);
    const QJsonObject stats = fixture.value(QStringLiteral("stats")).toObject();
    // An empty object leaves the engine without statistics; in a partly filled one the missing
    // numbers read as 0.
    if (!stats.isEmpty()) {
        sip::CallStats s;
        s.remoteLevel = stats.value(QStringLiteral("remoteLevel")).toDouble();
        s.packetsReceived = stats.value(QStringLiteral("packetsReceived")).toInteger();
        s.packetsLost = stats.value(QStringLiteral("packetsLost")).toInteger();
        s.roundTripMs = stats.value(QStringLiteral("roundTripMs")).toDouble();
        s.jitterMs = stats.value(QStringLiteral("jitterMs")).toDouble();
        engine->stats = s;
    }
    c.overrideWith(sip::sipServiceProvider,
                   state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));

    api::DirectoryResult directory;
    directory.live = true;
    for (const QJsonValue& v : fixture.value(QStringLiteral("directory")).toArray())
    {
        const QJsonObject o = v.toObject();
        api::Colleague person;
        person.extension = o.value(QStringLiteral("extension")).toString();
        person.username = o.value(QStringLiteral("username")).toString();
        person.displayName = o.value(QStringLiteral("displayName")).toString();
        person.avatarVersion = o.value(QStringLiteral("avatarVersion")).toInteger();
        directory.people << person;
    }
    c.overrideWith(data::directoryProvider,
                   state::overrideValue(data::directoryProvider, state::AsyncValue<api::DirectoryResult>::data(directory)));
    QList<api::Room> rooms;
    for (const QJsonValue& v : fixture.value(QStringLiteral("rooms")).toArray())
        rooms << api::Room::fromJson(v.toObject());
    c.overrideWith(data::roomsProvider,
                   state::overrideValue(data::roomsProvider, state::AsyncValue<QList<api::Room>>::data(rooms)));
    QList<api::LiveCall> elsewhere;
    for (const QJsonValue& v : fixture.value(QStringLiteral("elsewhere")).toArray())
        elsewhere << api::LiveCall::fromJson(v.toObject(), now);
    c.overrideWith(data::otherDeviceCallsProvider,
                   state::overrideValue(data::otherDeviceCallsProvider, state::AsyncValue<QList<api::LiveCall>>::data(elsewhere)));

    // The look is set on the app's own notifier instead of overridden, and an unknown name leaves
    // the current look.
    if (const QString look = fixture.value(QStringLiteral("look")).toString(); !look.isEmpty())
        if (auto l = l10n::callLookFromName(look))
            c.notifier(l10n::callLookProvider).set(*l);
    return engine;
}

void showFixtureNotice(state::Container& c, const QJsonObject& fixture)
{
    if (const QString notice = fixture.value(QStringLiteral("notice")).toString(); !notice.isEmpty())
        c.notifier(sip::callNoticeProvider).show(notice);
}

} // namespace kivo::fakes
