#include "data_providers.h"

#include "core/data/kivo_topics.h"
#include "core/data/provider_support.h"
#include "core/session/session_providers.h"

#include <stdexcept>

namespace kivo::data {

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
bool emptyOnServerError(const api::ApiError& e, state::Resolver<QList<T>>& done)
{
    if (!e.isApi())
        return false;
    done({});
    return true;
}

} // namespace

const state::AsyncProvider<api::DirectoryResult> directoryProvider(
    "directory", [](state::Ref& ref, state::Resolver<api::DirectoryResult> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done(api::DirectoryResult{});
        reloadOn(ref, names({"calls", "status", "configuration", "directory", "connected"}));
        client->directory(resolveWith(done));
    });

const state::AsyncProvider<QList<api::Room>> roomsProvider(
    "rooms", [](state::Ref& ref, state::Resolver<QList<api::Room>> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done({});
        reloadOn(ref, names({"rooms", "calls", "connected"}));
        using Rooms = QList<api::Room>;
        client->rooms(resolveWith<Rooms>(done, [](const api::ApiError& e, state::Resolver<Rooms>& d) {
            if (!e.isApi() || e.status() != 404)
                return false;
            d({});
            return true;
        }));
    });

const state::Family<QString, state::AsyncProvider<api::Room>> roomProvider = state::asyncFamily<QString, api::Room>(
    "room", [](state::Ref& ref, const QString& roomId, state::Resolver<api::Room> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done.fail(std::make_exception_ptr(std::logic_error("Signed out")));
        reloadOn(ref, names({"rooms"}));
        client->room(roomId, resolveWith(done));
    });

const state::AsyncProvider<QList<api::LiveCall>> otherDeviceCallsProvider(
    "otherDeviceCalls", [](state::Ref& ref, state::Resolver<QList<api::LiveCall>> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done({});
        reloadOn(ref, names({"calls", "connected"}));
        client->liveCalls(resolveWith<QList<api::LiveCall>>(done, emptyOnServerError<api::LiveCall>));
    });

const state::AsyncProvider<QList<api::Voicemail>> voicemailProvider(
    "voicemail", [](state::Ref& ref, state::Resolver<QList<api::Voicemail>> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done({});
        reloadOn(ref, names({"voicemail", "connected"}));
        client->voicemails(resolveWith(done));
    });

const state::AsyncProvider<QList<api::PhoneCode>> phoneCodesProvider(
    "phoneCodes", [](state::Ref& ref, state::Resolver<QList<api::PhoneCode>> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done({});
        reloadOn(ref, names({"configuration", "voicemail", "connected"}));
        client->phoneCodes(resolveWith<QList<api::PhoneCode>>(done, emptyOnServerError<api::PhoneCode>));
    });

const state::AsyncProvider<api::OwnStatus> ownStatusProvider(
    "ownStatus", [](state::Ref& ref, state::Resolver<api::OwnStatus> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done(api::OwnStatus{});
        reloadOn(ref, names({"status", "connected"}));
        client->ownStatus(resolveWith(done));
    });

const state::AsyncProvider<api::SignedInDevices> signedInDevicesProvider(
    "signedInDevices", [](state::Ref& ref, state::Resolver<api::SignedInDevices> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done(api::SignedInDevices{});
        reloadOn(ref, names({"devices", "connected"}));
        client->devices(resolveWith(done));
    });

const state::Provider<int> unreadVoicemailProvider("unreadVoicemail", [](state::Ref& ref) {
    const state::AsyncValue<QList<api::Voicemail>> v = ref.watch(voicemailProvider);
    if (!v.settled())
        return 0;
    int n = 0;
    for (const api::Voicemail& m : *v.settled())
        n += m.isNew ? 1 : 0;
    return n;
});

} // namespace kivo::data
