/*
 * Sets up the app's shell in a container from a JSON world, with session, lists, badges, presence,
 * calls and playback but no server. useHomeWorld installs the overrides once and then passes the
 * same JSON to changeHomeWorld, which can be called again later with only the keys that change.
 * The voicemail and missed counts and the presence sit in notifiers of this file, which the
 * overridden providers watch, so a change reaches the views through the app's usual providers. The
 * order matters: overrides first, then the wait for the stored seen time, then the counts that
 * depend on it.
 */
#include "fake_home.h"

#include "core/api/kivo_api.h"
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/data/server_link.h"
#include "core/l10n/preference_providers.h"
#include "core/platform/device_contacts.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "fake_session.h"
#include "unloaded_list.h"
#include "features/shell/home_sources.h"
#include "core/navigation/navigation.h"
#include "features/shell/now_playing.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QTimer>

namespace kivo::fakes {

namespace {

using shell::Held;

// The counts behind the badges and the presence, held where a test can change them. Missed
// calls stay unseen until the calls are marked seen after they were counted, as in the history.
struct Missed {
    int count = 0;
    // The seen preference's value when the calls were counted. The count shows only while the
    // preference still equals it.
    qint64 seenAt = 0;
    bool operator==(const Missed&) const = default;
};
const state::NotifierProvider<Held<Missed>> missedCount("fakeMissed");
const state::NotifierProvider<Held<std::optional<int>>> voicemailCount("fakeVoicemail");
const state::NotifierProvider<Held<api::OwnStatus>> ownStatus("fakeOwnStatus");

// An unknown or missing name gives unregistered, which changeHomeWorld also takes as a
// disconnected transport.
sip::RegistrationStatus registrationNamed(const QString& name)
{
    using R = sip::RegistrationStatus;
    if (name == QLatin1String("registered"))
        return R::registered;
    if (name == QLatin1String("registering"))
        return R::registering;
    if (name == QLatin1String("failed"))
        return R::failed;
    return R::unregistered;
}

// The fixture gives only the part after "AppSection.". An unknown name falls back to recents.
navigation::AppSection sectionNamed(const QString& name)
{
    for (int i = 0; i < navigation::kSectionCount; ++i) {
        if (navigation::toText(*navigation::sectionAt(i)) == QLatin1String("AppSection.") + name)
            return *navigation::sectionAt(i);
    }
    return navigation::AppSection::recents;
}

// Builds the session through the app's own profile parser, so the fixture's lines take the same
// path as a server's. Signed out gives nullopt, and the other keys are then not read.
std::optional<session::PhoneSession> sessionOf(const QJsonObject& world)
{
    if (world.value(QStringLiteral("signedOut")).toBool())
        return std::nullopt;
    session::PhoneSession s;
    const QString name = world.value(QStringLiteral("displayName")).toString(QStringLiteral("Sara Ahmadi"));
    const QString user = world.value(QStringLiteral("username")).toString(QStringLiteral("sara"));
    QJsonArray lines;
    for (const QJsonValue& v : world.value(QStringLiteral("lines")).toArray(
             {QJsonObject{{"id", 1}, {"extension", "101"}, {"number", "02191001001"}, {"sip", true}}})) {
        QJsonObject line = v.toObject();
        // A line that can register carries its SIP account; the fixture only says whether.
        if (line.value(QStringLiteral("sip")).toBool()) {
            // Names under .invalid never resolve, so an attempt to connect cannot reach a real
            // server.
            line.insert(QStringLiteral("sip"), QJsonObject{{"wssUrl", "wss://kivo.invalid"}, {"domain", "kivo.invalid"},
                {"username", line.value(QStringLiteral("extension")).toString()}, {"password", "-"}});
        } else {
            // A false is removed, so the parser finds no account at all instead of a boolean in
            // its place.
            line.remove(QStringLiteral("sip"));
        }
        lines.append(line);
    }
    QJsonObject profileJson{
        {"user", QJsonObject{{"username", user}, {"displayName", name}, {"avatarVersion", world.value(QStringLiteral("avatarVersion")).toInt()}}},
        {"device", QJsonObject{{"id", "gallery"}, {"name", "Gallery"}}}, {"lines", lines}};
    if (world.contains(QStringLiteral("organisation")))
        profileJson.insert(QStringLiteral("tenant"), QJsonObject{{"name", world.value(QStringLiteral("organisation"))}});
    const auto profile = api::PhoneProfile::fromJson(profileJson);
    s.accounts = session::SessionController::accounts(profile);
    // With "account" false the session has SIP accounts but neither api nor profile. If the lines
    // gave no accounts, one for 101 is added, so such a session is not left empty.
    if (world.value(QStringLiteral("account")).toBool(true)) {
        s.api = std::make_shared<api::KivoApi>(QStringLiteral("https://kivo.invalid"), QStringLiteral("-"));
        s.profile = profile;
    } else if (s.accounts.isEmpty()) {
        sip::SipAccount a;
        a.username = QStringLiteral("101");
        a.displayName = name;
        s.accounts = {a};
    }
    return s;
}

// Signed in from the start, as a restored session would be.
class SignedInSession : public FakeSessionController {
public:
    explicit SignedInSession(std::optional<session::PhoneSession> s)
        : m_session(std::move(s))
    {
    }
    // The state is data from the first build, so views do not pass through loading; nullopt inside
    // it means signed out.
    session::SessionState build(state::Ref&) override { return session::SessionState::data(m_session); }

private:
    std::optional<session::PhoneSession> m_session;
};

// Makes an override that keeps the original's name and gives the held value, computed again when
// that changes. The held provider is captured by reference, so it must outlive the container's use
// of it, as the ones at file scope do.
template <class P>
std::shared_ptr<const state::ProviderBase> followHeld(const P& original, const state::NotifierProvider<Held<typename P::Value>>& held)
{
    return std::make_shared<state::Provider<typename P::Value>>(original.name(), [&held](state::Ref& ref) { return ref.watch(held); });
}

sip::CallInfo callOf(const QJsonObject& o)
{
    using P = sip::CallPhase;
    static const QHash<QString, P> phases{{"dialing", P::dialing}, {"ringing", P::ringing}, {"connecting", P::connecting},
        {"active", P::active}, {"ended", P::ended}};
    sip::CallInfo::Fields f;
    f.id = o.value(QStringLiteral("id")).toString();
    f.lineId = o.value(QStringLiteral("line")).toInt(1);
    f.direction = o.value(QStringLiteral("direction")).toString() == QLatin1String("incoming") ? sip::CallDirection::incoming
                                                                                               : sip::CallDirection::outgoing;
    f.remoteNumber = o.value(QStringLiteral("number")).toString(QStringLiteral("102"));
    if (o.contains(QStringLiteral("name")))
        f.remoteName = o.value(QStringLiteral("name")).toString();
    f.phase = phases.value(o.value(QStringLiteral("phase")).toString(), P::active);
    return sip::CallInfo(f);
}

api::CallRecord callRecordOf(const QJsonObject& o)
{
    using D = api::CallRecordDirection;
    static const QHash<QString, D> directions{{"inbound", D::inbound}, {"outbound", D::outbound}, {"internal", D::internal}};
    api::CallRecord r;
    r.id = o.value(QStringLiteral("id")).toString();
    r.number = o.value(QStringLiteral("number")).toString();
    // An unknown direction reads as outbound.
    r.direction = directions.value(o.value(QStringLiteral("direction")).toString(), D::outbound);
    // A record counts as answered unless the world says otherwise; a missed call needs "answered":
    // false.
    r.answered = o.value(QStringLiteral("answered")).toBool(true);
    if (o.contains(QStringLiteral("originName")))
        r.originName = o.value(QStringLiteral("originName")).toString();
    // "ago" is in minutes and wins over "at": 90 gives a start 5400 s before now. With neither key
    // the date is invalid. The 60LL keeps the product in 64 bits.
    r.startedAt = o.contains(QStringLiteral("ago"))
        ? QDateTime::currentDateTime().addSecs(-60LL * o.value(QStringLiteral("ago")).toInt())
        : QDateTime::fromString(o.value(QStringLiteral("at")).toString(), Qt::ISODate);
    r.active = o.value(QStringLiteral("active")).toBool();
    r.outcome = o.value(QStringLiteral("outcome")).toString();
    r.ai = o.value(QStringLiteral("ai")).toString();
    r.duration = std::chrono::seconds(o.value(QStringLiteral("duration")).toInt());
    for (const QJsonValue& channel : o.value(QStringLiteral("recordings")).toArray())
        r.recordings.append(channel.toString());
    if (o.contains(QStringLiteral("answeredBy")))
        r.answeredByName = o.value(QStringLiteral("answeredBy")).toString();
    if (o.contains(QStringLiteral("roomId")))
        r.roomId = o.value(QStringLiteral("roomId")).toString();
    return r;
}

api::Voicemail voicemailOf(const QJsonObject& o)
{
    api::Voicemail v;
    v.id = o.value(QStringLiteral("id")).toString();
    v.callerName = o.value(QStringLiteral("name")).toString();
    v.callerNumber = o.value(QStringLiteral("number")).toString();
    v.timestamp = o.contains(QStringLiteral("ago"))
        ? QDateTime::currentDateTime().addSecs(-60LL * o.value(QStringLiteral("ago")).toInt())
        : QDateTime::fromString(o.value(QStringLiteral("at")).toString(), Qt::ISODate);
    v.shareId = v.id;
    return v;
}

// Makes an async provider that delivers its value during the build, so the list counts as loaded
// at once. The value is captured by copy, and a rebuild gives the same one again.
template <class T>
std::shared_ptr<const state::ProviderBase> settledWith(const QString& name, T value)
{
    return std::make_shared<state::AsyncProvider<T>>(name, [value](state::Ref&, state::Resolver<T> done) { done(value); });
}

// A caller page's history without a server: the world's calls as one loaded page.
class FixedCallerHistory : public data::CallerHistory {
public:
    // The number goes to the base class only; the page shown does not depend on it.
    FixedCallerHistory(QString number, api::HistoryPage page)
        : CallerHistory(std::move(number))
        , m_page(std::move(page))
    {
    }
    data::HistoryValue build(state::Ref&) override { return data::HistoryValue::data(m_page); }

private:
    api::HistoryPage m_page;
};

// The loaded data the global search reads, when the world gives any.
void useSearchData(state::Container& c, const QJsonObject& w)
{
    // With none of these three keys the app's own providers stay in place, and "unloaded" has no
    // effect. With any one of them all the lists below are overridden, and those not given load
    // empty.
    if (!w.contains(QStringLiteral("directory")) && !w.contains(QStringLiteral("history"))
        && !w.contains(QStringLiteral("voicemail")))
        return;
    api::DirectoryResult directory;
    directory.live = w.value(QStringLiteral("directoryLive")).toBool(true);
    // As the server sends them, less the ids the app never shows.
    int id = 0;
    for (const QJsonValue& v : w.value(QStringLiteral("directory")).toArray()) {
        QJsonObject o = v.toObject();
        // Only people without an id take the next number. If the second of three people brings 7,
        // the ids are 1, 7 and 2.
        if (!o.contains(QStringLiteral("extensionId")))
            o.insert(QStringLiteral("extensionId"), ++id);
        directory.people.append(api::Colleague::fromJson(o));
    }
    api::HistoryPage history;
    for (const QJsonValue& v : w.value(QStringLiteral("history")).toArray())
        history.calls.append(callRecordOf(v.toObject()));
    QList<api::Voicemail> voicemail;
    for (const QJsonValue& v : w.value(QStringLiteral("voicemail")).toArray())
        voicemail.append(voicemailOf(v.toObject()));
    c.overrideWith(data::directoryProvider, settledWith(data::directoryProvider.name(), directory));
    c.overrideWith(data::historyProvider, settledWith(data::historyProvider.name(), history));
    // Every number's caller page reads the same page; "historyMore" says older pages remain.
    api::HistoryPage callerPage = history;
    // The offset is the number of calls already loaded, so after 3 calls the next page starts at
    // 3. Only the copy changes; the main history has no further page from this key.
    if (w.value(QStringLiteral("historyMore")).toBool())
        callerPage.nextOffset = callerPage.calls.size();
    // Each number in the history gets its own override, and a number that appears twice is set
    // twice with the same content. A number outside the history keeps the app's own provider.
    for (const api::CallRecord& call : history.calls) {
        const auto& member = data::callerHistoryProvider(call.number);
        c.overrideWith(member, std::make_shared<state::NotifierProvider<data::CallerHistory>>(member.name(),
            state::Dispose::Auto, [number = call.number, callerPage] {
                return std::make_shared<FixedCallerHistory>(number, callerPage);
            }));
    }
    c.overrideWith(data::voicemailProvider, settledWith(data::voicemailProvider.name(), voicemail));
    // "unloaded": {"history": "loading" or "failed", "directory": ...}: lists not loaded yet.
    const QJsonObject unloaded = w.value(QStringLiteral("unloaded")).toObject();
    // These follow the settled overrides of the same two providers, so that a list named as
    // unloaded replaces the loaded one.
    leaveUnloaded(c, data::historyProvider, unloaded.value(QStringLiteral("history")).toString());
    leaveUnloaded(c, data::directoryProvider, unloaded.value(QStringLiteral("directory")).toString());
    // Empty phone codes and contacts keep the search independent of a server and of the device's
    // address book.
    c.overrideWith(data::phoneCodesProvider, settledWith(data::phoneCodesProvider.name(), QList<api::PhoneCode>{}));
    c.overrideWith(platform::deviceContactsProvider,
        settledWith(platform::deviceContactsProvider.name(), platform::DeviceContacts::empty()));
}

} // namespace

// Call this once for a container, before views read from it. It may run a nested event loop, so
// other events can be handled before it returns.
void useHomeWorld(state::Container& c, const QJsonObject& world)
{
    fakes::useFakeSession(c, std::make_shared<SignedInSession>(sessionOf(world)));
    useSearchData(c, world);
    c.overrideWith(data::unseenMissedProvider,
        std::make_shared<state::Provider<int>>(data::unseenMissedProvider.name(), [](state::Ref& ref) {
            // Both values are watched, so either one updates the badge. A count of 3 taken at seen
            // time 100 shows 3; when the calls are marked seen at 200 the times differ and it
            // shows 0.
            const Missed m = ref.watch(missedCount);
            return ref.watch(l10n::recentsSeenProvider) == m.seenAt ? m.count : 0;
        }));
    c.overrideWith(data::unreadVoicemailProvider, followHeld(data::unreadVoicemailProvider, voicemailCount));
    // The held presence is watched inside the async provider, so setting a new one runs it again.
    c.overrideWith(data::ownStatusProvider,
        std::make_shared<state::AsyncProvider<api::OwnStatus>>(data::ownStatusProvider.name(),
            [](state::Ref& ref, state::Resolver<api::OwnStatus> done) { done(ref.watch(ownStatus)); }));
    // Missed calls count from the moment the calls were last seen: wait until that moment has
    // been read from the preferences, or reading it would look like the user had seen them.
    c.read(l10n::recentsSeenProvider);
    const l10n::RecentsSeenPreference& seen = c.notifier(l10n::recentsSeenProvider).preference();
    // If the preference has loaded already, its signal may not come again and the loop would run
    // to the limit. The 5 s timer ends the wait when loading never finishes; it belongs to the
    // loop, so it goes away with it.
    if (!seen.isLoaded()) {
        QEventLoop loop;
        QObject::connect(&seen, &l10n::PreferenceBase::loaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The Inbox's lists have loaded with nothing unread, unless the world says otherwise.
    c.notifier(voicemailCount).set(0);
    c.notifier(shell::unreadFeedbackProvider).set(0);
    c.notifier(shell::unreadChatProvider).set(0);
    changeHomeWorld(c, world);
}

// Each key stands alone, and a missing one leaves its state as it is: {"badges": {"chat": 2}}
// changes only the chat count.
void changeHomeWorld(state::Container& c, const QJsonObject& w)
{
    // The server cannot be reached, for this reason.
    if (w.contains(QStringLiteral("serverProblem")))
        c.notifier(data::serverLinkProvider).reached(false, w.value(QStringLiteral("serverProblem")).toString());
    const QJsonObject badges = w.value(QStringLiteral("badges")).toObject();
    // A count of null: its list has not loaded.
    auto count = [&badges](const char* key, auto& held) {
        // A missing key keeps the present count, while null and 0 both replace it.
        if (!badges.contains(QLatin1String(key)))
            return;
        const QJsonValue v = badges.value(QLatin1String(key));
        held.set(v.isNull() ? std::nullopt : std::optional<int>(v.toInt()));
    };
    // The count is stamped with the present seen time, so it shows at once even if earlier calls
    // were marked seen.
    if (badges.contains(QLatin1String("missed")))
        c.notifier(missedCount).set(Missed{badges.value(QLatin1String("missed")).toInt(), c.read(l10n::recentsSeenProvider)});
    count("voicemail", c.notifier(voicemailCount));
    count("feedback", c.notifier(shell::unreadFeedbackProvider));
    count("chat", c.notifier(shell::unreadChatProvider));

    if (w.contains(QStringLiteral("sip"))) {
        const QJsonObject s = w.value(QStringLiteral("sip")).toObject();
        // The status starts afresh, so lines left out of this change lose their earlier
        // registration.
        sip::SipStatus status;
        status.registration = registrationNamed(s.value(QStringLiteral("registration")).toString());
        // A failed registration still counts as connected: the server was reached but the line was
        // not registered.
        status.transport = status.registration == sip::RegistrationStatus::unregistered ? sip::TransportStatus::disconnected
                                                                                        : sip::TransportStatus::connected;
        const QJsonObject lines = s.value(QStringLiteral("lines")).toObject();
        for (auto it = lines.begin(); it != lines.end(); ++it)
            status.lines.insert(it.key().toInt(), registrationNamed(it.value().toString()));
        c.notifier(sip::sipStatusProvider).setState(status);
    }
    // Without "until" the time is 0. Reading it as a double is exact for whole numbers up to 2^53.
    if (w.contains(QStringLiteral("presence")))
        c.notifier(ownStatus).set(api::OwnStatus{w.value(QStringLiteral("presence")).toString(),
            qint64(w.value(QStringLiteral("until")).toDouble())});
    if (w.contains(QStringLiteral("section")))
        c.notifier(navigation::sectionProvider).show(sectionNamed(w.value(QStringLiteral("section")).toString()));
    if (w.contains(QStringLiteral("calls"))) {
        // The list replaces the calls shown, so an empty array clears them. No engine is asked to
        // do anything.
        QList<sip::CallInfo> calls;
        for (const QJsonValue& v : w.value(QStringLiteral("calls")).toArray())
            calls.append(callOf(v.toObject()));
        c.notifier(sip::callsProvider).setState(calls);
    }
    if (w.contains(QStringLiteral("playback"))) {
        const QJsonObject p = w.value(QStringLiteral("playback")).toObject();
        shell::Playback playback;
        // An empty object means nothing is loaded in the player, and the other fields fall back to
        // empty, false or 0.
        playback.loaded = !p.isEmpty();
        playback.title = p.value(QStringLiteral("title")).toString();
        playback.number = p.value(QStringLiteral("number")).toString();
        playback.playing = p.value(QStringLiteral("playing")).toBool();
        playback.position = p.value(QStringLiteral("position")).toDouble();
        // The durations are set only when given, so an unknown length stays different from a
        // length of 0.
        if (p.contains(QStringLiteral("duration")))
            playback.playerDuration = p.value(QStringLiteral("duration")).toDouble();
        if (p.contains(QStringLiteral("recordingDuration")))
            playback.recordingDuration = p.value(QStringLiteral("recordingDuration")).toDouble();
        playback.viewing = p.value(QStringLiteral("viewing")).toInt();
        c.notifier(shell::playbackProvider).setState(playback);
    }
    if (w.contains(QStringLiteral("callElsewhere")))
        c.notifier(shell::callElsewhereProvider).set(w.value(QStringLiteral("callElsewhere")).toBool());
    if (w.contains(QStringLiteral("callerPane"))) {
        if (w.value(QStringLiteral("callerPane")).toBool())
            c.notifier(shell::callerPaneProvider).open();
        else
            c.notifier(shell::callerPaneProvider).close();
    }
}

void FakeHomeObject::change(const QVariantMap& change)
{
    // Without an app container the change is dropped. The flush comes after all keys are applied,
    // so one change with several keys is flushed once.
    if (state::Container* c = state::Container::app()) {
        changeHomeWorld(*c, QJsonObject::fromVariantMap(change));
        c->flush();
    }
}

} // namespace kivo::fakes
