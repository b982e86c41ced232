/*
 * Offers the server's data as providers that the rest of the app can watch. The asynchronous ones
 * share one path: watch the API client, settle at once when there is none, otherwise register the
 * topics that call for a reload and send a request whose callback settles the resolver.
 * "connected" is among the topics of most of them because EventStream emits it for every accepted
 * connection, so data that changed during a gap is fetched again. The unread count sends no
 * request and is derived from the voicemail list.
 */
#include "data_providers.h"

#include "core/api/kivo_topics.h"
#include "core/api/provider_support.h"
#include "core/session/session_providers.h"

#include <stdexcept>

namespace kivo::api {

namespace {

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromLatin1(n);
    return out;
}

// A server error (any KivoApiException) as an empty list; a reply it cannot read stays a failure.
template <class T>
bool emptyOnServerError(const ApiError& e, state::Resolver<QList<T>>& done)
{
    // The return value says whether the error has been dealt with: true only after `done` was
    // settled here, false to let it go on as a failure.
    if (!e.isApi())
        return false;
    done({});
    return true;
}

} // namespace

const state::AsyncProvider<DirectoryResult> directoryProvider(
    "directory", [](state::Ref& ref, state::Resolver<DirectoryResult> done) {
        // Watched before the early return, so that the provider still depends on the client while
        // signed out. No reload topics are registered in that state.
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done(DirectoryResult{});
        reloadOn(ref, names({"calls", "status", "configuration", "directory", "connected"}));
        client->directory(resolveWith(done));
    });

const state::AsyncProvider<QList<Room>> roomsProvider("rooms", [](state::Ref& ref, state::Resolver<QList<Room>> done) {
    const auto client = ref.watch(session::apiProvider);
    if (!client)
        return done({});
    reloadOn(ref, names({"rooms", "calls", "connected"}));
    // Narrower than emptyOnServerError: only status 404 means "no rooms". A time-out has no
    // status, which also differs from 404, so it stays a failure like other server errors.
    client->rooms(resolveWith<QList<Room>>(done, [](const ApiError& e, state::Resolver<QList<Room>>& d) {
        if (!e.isApi() || e.status() != 404)
            return false;
        d({});
        return true;
    }));
});

const state::Family<QString, state::AsyncProvider<Room>> roomProvider = state::asyncFamily<QString, Room>(
    "room", [](state::Ref& ref, const QString& roomId, state::Resolver<Room> done) {
        const auto client = ref.watch(session::apiProvider);
        // A single room has no sensible empty value, so being signed out is a failure here and not
        // an empty result.
        if (!client)
            return done.fail(std::make_exception_ptr(std::logic_error("Signed out")));
        reloadOn(ref, names({"rooms"}));
        client->room(roomId, resolveWith(done));
    });

const state::AsyncProvider<QList<LiveCall>> otherDeviceCallsProvider(
    "otherDeviceCalls", [](state::Ref& ref, state::Resolver<QList<LiveCall>> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done({});
        reloadOn(ref, names({"calls", "connected"}));
        // Time-outs and network failures are of kind api as well, so they too give an empty list;
        // a reply with a missing or mistyped key still fails.
        client->liveCalls(resolveWith<QList<LiveCall>>(done, emptyOnServerError<LiveCall>));
    });

const state::AsyncProvider<QList<Voicemail>> voicemailProvider(
    "voicemail", [](state::Ref& ref, state::Resolver<QList<Voicemail>> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done({});
        reloadOn(ref, names({"voicemail", "connected"}));
        // No error handler is passed, so a server error reaches the watchers as a failure and is
        // not mistaken for an empty mailbox.
        client->voicemails(resolveWith(done));
    });

const state::AsyncProvider<QList<PhoneCode>> phoneCodesProvider(
    "phoneCodes", [](state::Ref& ref, state::Resolver<QList<PhoneCode>> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done({});
        reloadOn(ref, names({"configuration", "voicemail", "connected"}));
        // A server error simply leaves the user without codes, as with the calls on other devices.
        client->phoneCodes(resolveWith<QList<PhoneCode>>(done, emptyOnServerError<PhoneCode>));
    });

const state::AsyncProvider<OwnStatus> ownStatusProvider("ownStatus", [](state::Ref& ref, state::Resolver<OwnStatus> done) {
    const auto client = ref.watch(session::apiProvider);
    // The default value reads as status "available" with `until` 0.
    if (!client)
        return done(OwnStatus{});
    reloadOn(ref, names({"status", "connected"}));
    client->ownStatus(resolveWith(done));
});

const state::AsyncProvider<SignedInDevices> signedInDevicesProvider(
    "signedInDevices", [](state::Ref& ref, state::Resolver<SignedInDevices> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done(SignedInDevices{});
        reloadOn(ref, names({"devices", "connected"}));
        client->devices(resolveWith(done));
    });

const state::Provider<int> unreadVoicemailProvider("unreadVoicemail", [](state::Ref& ref) {
    const state::AsyncValue<QList<Voicemail>> v = ref.watch(voicemailProvider);
    // Must come before the loop, which dereferences the list. Without a settled list the count is
    // 0; three messages of which two are new give 2.
    if (!v.settled())
        return 0;
    int n = 0;
    for (const Voicemail& m : *v.settled())
        n += m.isNew ? 1 : 0;
    return n;
});

} // namespace kivo::api
