/*
 * Fetches the server data that screens share and keeps it current. Every async provider here
 * watches the session's client before testing it, so one built while signed out is built again at
 * sign-in; it then names the topics that reload it and passes the reply to its resolver. The own
 * status may also be set again on the server, read back and given a timer for its end. The unread
 * count is worked out from the voicemail list.
 */
#include "data_providers.h"

#include "core/data/kivo_topics.h"
#include "core/data/load_retry.h"
#include "core/data/own_status_timing.h"
#include "core/data/provider_support.h"
#include "core/session/session_providers.h"

#include "core/state/clock.h"

#include <QSet>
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
    // The return value tells resolveWith whether the error was dealt with; `done` is called only
    // on true.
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
        retryFirstLoad(ref, directoryProvider);
        client->directory(resolveWith(done));
    });

const state::AsyncProvider<QList<api::Room>> roomsProvider(
    "rooms", [](state::Ref& ref, state::Resolver<QList<api::Room>> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done({});
        reloadOn(ref, names({"rooms", "calls", "connected"}));
        retryFirstLoad(ref, roomsProvider);
        using Rooms = QList<api::Room>;
        client->rooms(resolveWith<Rooms>(done, [](const api::ApiError& e, state::Resolver<Rooms>& d) {
            // Only 404 means no rooms. A 500 stays a failure here, while otherDeviceCallsProvider
            // turns it into an empty list.
            if (!e.isApi() || e.status() != 404)
                return false;
            d({});
            return true;
        }));
    });

const state::Family<QString, state::AsyncProvider<api::Room>> roomProvider = state::asyncFamily<QString, api::Room>(
    "room", [](state::Ref& ref, const QString& roomId, state::Resolver<api::Room> done) {
        const auto client = ref.watch(session::apiProvider);
        // A default Room would look like a real one, so being signed out is a failure here, not an
        // empty value.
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
        retryFirstLoad(ref, voicemailProvider);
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

namespace {

// The time-limited statuses re-sent in this session; a new session starts with none.
const state::Provider<std::shared_ptr<QSet<QString>>> statusResentProvider("statusResent", [](state::Ref& ref) {
    // Watching the client replaces the set when the session changes. Within a session the set is
    // altered in place through the shared pointer, which does not rebuild ownStatusProvider.
    ref.watch(session::apiProvider);
    return std::make_shared<QSet<QString>>();
});

// Calls `fire` at `due`, waiting at most a day at a time; `slot` holds the pending timer.
void fireAt(const std::shared_ptr<state::Clock>& clock, const QDateTime& due, const std::function<void()>& fire,
    const std::shared_ptr<std::shared_ptr<state::Timer>>& slot)
{
    // The slot owns the timer and the timer owns this callback, so a strong capture would keep
    // both alive in a ring.
    std::weak_ptr<std::shared_ptr<state::Timer>> weakSlot = slot;
    *slot = clock->after(timerStep(due, clock->now()), [clock, due, fire, weakSlot] {
        const auto held = weakSlot.lock();
        if (!held)
            return;
        // Not there yet: arm the next step in the same slot. With 50 h to go the waits are 24, 24
        // and 2 h.
        if (clock->now() < due)
            return fireAt(clock, due, fire, held);
        fire();
    });
}

} // namespace

const state::AsyncProvider<api::OwnStatus> ownStatusProvider(
    "ownStatus", [](state::Ref& ref, state::Resolver<api::OwnStatus> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done(api::OwnStatus{});
        reloadOn(ref, names({"status", "connected"}));
        const auto clock = ref.watch(state::clockProvider);
        const auto resent = ref.watch(statusResentProvider);
        state::Container* container = &ref.container();
        const state::Liveness live = ref.liveness();
        // The outer pointer is the slot, shared by onDispose and settle; the inner one is
        // whichever timer is pending, and it changes as fireAt steps on.
        auto timer = std::make_shared<std::shared_ptr<state::Timer>>();
        ref.onDispose([timer] {
            if (*timer)
                (*timer)->cancel();
            timer->reset();
        });
        // The value is final here: read it again 2 s after its end.
        auto settle = [done, clock, container, live, timer](const api::OwnStatus& status) {
            // An answer can come after onDispose has run; a timer armed then would have nothing
            // left to cancel it.
            if (!live.valid())
                return;
            if (const auto at = rereadAt(status, clock->now()))
                fireAt(clock, *at, [container, live] {
                    if (live.valid())
                        container->invalidate(ownStatusProvider);
                }, timer);
            done(status);
        };
        // Weak, so that a request under way does not itself keep an ended session's client alive.
        const std::weak_ptr<api::KivoApi> weak = client;
        client->ownStatus([done, settle, resent, clock, weak](api::ApiResult<api::OwnStatus> first) {
            if (!first)
                return done.fail(errorOf(first.error()));
            const api::OwnStatus status = first.value();
            const auto server = weak.lock();
            if (!server || !needsResend(status, *resent))
                return settle(status);
            // A time-limited status never stays without an end; once per session and status.
            resent->insert(status.status);
            // The status is noted before this request goes out, so a reload in the meantime does
            // not send it twice. It stays noted if the request fails, and the first answer is then
            // shown.
            server->setStatus(status.status, minutesUntilMorning(clock->now()),
                [settle, status, weak](api::ApiResult<api::Done> sent) {
                    const auto again = weak.lock();
                    if (!sent || !again)
                        return settle(status);
                    again->ownStatus([settle, status](api::ApiResult<api::OwnStatus> second) {
                        // Read back to pick up the end time just set; if that fails, the first
                        // answer is used.
                        settle(second ? second.value() : status);
                    });
                });
        });
    });

const state::AsyncProvider<api::SignedInDevices> signedInDevicesProvider(
    "signedInDevices", [](state::Ref& ref, state::Resolver<api::SignedInDevices> done) {
        const auto client = ref.watch(session::apiProvider);
        if (!client)
            return done(api::SignedInDevices{});
        reloadOn(ref, names({"devices", "connected"}));
        retryFirstLoad(ref, signedInDevicesProvider);
        client->devices(resolveWith(done));
    });

const state::Provider<std::optional<int>> unreadVoicemailProvider("unreadVoicemail", [](state::Ref& ref) -> std::optional<int> {
    const state::AsyncValue<QList<api::Voicemail>> v = ref.watch(voicemailProvider);
    if (!countKnown(v))
        return std::nullopt;
    // A count that is known without a loaded list is reported as 0, not as unknown.
    if (!v.settled())
        return 0;
    int n = 0;
    for (const api::Voicemail& m : *v.settled())
        n += m.isNew ? 1 : 0;
    return n;
});

} // namespace kivo::data
