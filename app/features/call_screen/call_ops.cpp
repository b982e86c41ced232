/*
 * Connects the buttons of the call views to the engine and the server, and gathers what those
 * views display. callOps makes the closures, sceneFrom collects calls, people and rooms into a
 * CallScene, and callViewsProvider combines both into one CallViews value. Server requests are
 * answered later: a success invalidates the rooms so that they are fetched again, a failure
 * becomes text in the call notice. The closures keep a plain pointer to the container, so it must
 * outlive them.
 */
#include "call_ops.h"

#include "core/data/data_providers.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"

#include <QPointer>

namespace kivo::call_screen {

QString mergeFailureText(const api::ApiError& e)
{
    if (e.isApi() && e.status() == 404)
        return l10n::tr(QStringLiteral("This phone system can't merge calls yet."));
    if (e.kind() == api::ApiError::Kind::format)
        return l10n::tr(QStringLiteral("Couldn't merge the calls. Try again."));
    return e.message();
}

QString roomFailureText(const api::ApiError& e)
{
    // A 404 has no text of its own here, unlike in mergeFailureText.
    if (e.kind() == api::ApiError::Kind::format)
        return l10n::tr(QStringLiteral("Couldn't reach the phone system. Try again."));
    return e.message();
}

namespace {

// A room request: wait for the answer, then fetch the rooms again; a failure is the notice.
template <typename T, typename Request>
void roomRequest(state::Container* c, Request request)
{
    std::shared_ptr<api::KivoApi> api = c->read(session::apiProvider);
    if (!api)
        return;
    // The container may be destroyed while the request is under way; the guard is then null and
    // the late answer is dropped.
    QPointer<state::Container> guard(c);
    request(*api, api::ApiCallback<T>([guard](api::ApiResult<T> r) {
        if (!guard)
            return;
        if (!r) {
            guard->notifier(sip::callNoticeProvider).show(roomFailureText(r.error()));
            return;
        }
        // The answer's own payload is ignored, even when it is a Room: the rooms provider stays
        // the single source for the views.
        guard->invalidate(data::roomsProvider);
    }));
}

} // namespace

CallOps callOps(state::Container& container)
{
    state::Container* c = &container;
    // The service is read at each press instead of being captured once, so a closure uses whatever
    // the provider holds at that moment.
    auto engine = [c] { return c->read(sip::sipServiceProvider); };
    CallOps ops;
    ops.answer = [engine](const QString& id) { engine()->answer(id); };
    ops.hangup = [engine](const QString& id) { engine()->hangup(id); };
    ops.answerEnding = [engine](const QString& id, const QString& ending) { engine()->answerEnding(id, ending); };
    ops.swap = [engine] { engine()->swap(); };
    ops.merge = [c, engine](const sip::CallInfo& current) {
        std::shared_ptr<api::KivoApi> api = c->read(session::apiProvider);
        if (!api || !current.sipCallId())
            return;
        QPointer<state::Container> guard(c);
        // The id and the hold state are copied because current is a reference that may be gone
        // when the answer arrives. held therefore means held at the time of the press.
        const QString id = current.id();
        const bool held = current.held();
        api->mergeCalls(*current.sipCallId(), [guard, engine, id, held](api::ApiResult<api::Room> r) {
            if (!guard)
                return;
            if (!r) {
                guard->notifier(sip::callNoticeProvider).show(mergeFailureText(r.error()));
                return;
            }
            // A call that was on hold when merged is resumed, otherwise its party would sit in the
            // room without the user's audio. This runs after the guard check because engine() goes
            // through the plain container pointer.
            if (held)
                engine()->setHeld(id, false);
            guard->invalidate(data::roomsProvider);
        });
    };
    ops.roomAdd = [c](const QString& room, const QString& number) {
        roomRequest<api::Room>(c, [room, number](api::KivoApi& a, auto done) { a.roomAdd(room, number, done); });
    };
    ops.roomMute = [c](const QString& room, const QString& person, bool muted) {
        roomRequest<api::Done>(c, [=](api::KivoApi& a, auto done) { a.roomMute(room, person, muted, done); });
    };
    ops.roomRemove = [c](const QString& room, const QString& person) {
        roomRequest<api::Done>(c, [=](api::KivoApi& a, auto done) { a.roomRemove(room, person, done); });
    };
    ops.roomRecord = [c](const QString& room, bool on) {
        roomRequest<api::Done>(c, [=](api::KivoApi& a, auto done) { a.roomRecord(room, on, done); });
    };
    ops.roomEnd = [c](const QString& room) {
        roomRequest<api::Done>(c, [=](api::KivoApi& a, auto done) { a.roomEnd(room, done); });
    };
    return ops;
}

namespace {

// The reader decides how the scene is tied to its sources: the Ref overload watches them, so a
// change rebuilds the provider, while the Container overload reads them once.
template <typename Reader>
CallScene sceneFrom(Reader&& read)
{
    CallScene s;
    s.current = read(sip::currentCallProvider);
    s.others = read(sip::otherCallsProvider);
    // The result is kept in a local because settled() hands out a pointer into it. Until there is
    // a settled value the list of people stays empty.
    const auto directory = read(data::directoryProvider);
    if (const api::DirectoryResult* d = directory.settled())
        s.people = d->people;
    const auto rooms = read(data::roomsProvider);
    if (const QList<api::Room>* r = rooms.settled())
        s.rooms = *r;
    // The closure gets its own copy of the list, so it still works after the scene has been copied
    // or moved out of this function.
    const QList<api::Colleague> people = s.people;
    s.callerName = [people](const sip::CallInfo& call) { return colleagueName(people, call.remoteNumber()); };
    const session::SessionProfile profile = read(session::sessionProfileProvider);
    s.lineLabel = [profile](const sip::CallInfo& call) -> std::optional<QString> {
        const auto tag = calls::lineTagFor(profile.profile(), call.lineId(), call.ourNumber());
        return tag ? std::optional(tag->label) : std::nullopt;
    };
    return s;
}

} // namespace

CallScene callScene(state::Ref& ref)
{
    return sceneFrom([&ref](const auto& p) { return ref.watch(p); });
}

CallScene callScene(state::Container& c)
{
    return sceneFrom([&c](const auto& p) { return c.read(p); });
}

} // namespace kivo::call_screen

namespace kivo::call_screen {

const state::Provider<CallViews> callViewsProvider(
    "callScreenViews",
    [](state::Ref& ref) {
        const CallScene scene = callScene(ref);
        const CallOps ops = callOps(ref.container());
        CallViews v;
        v.current = scene.current;
        // The notice is set before the early return, so a failure can still be shown when no call
        // is left.
        v.notice = ref.watch(sip::callNoticeProvider);
        if (!v.current)
            return v;
        v.callerName = scene.callerName(*v.current);
        // The first colleague whose extension equals the remote number wins. An avatarVersion of 0
        // means no photo, though the user name is still filled in.
        for (const api::Colleague& c : scene.people)
            if (c.extension == v.current->remoteNumber()) {
                v.hasPhoto = c.avatarVersion > 0;
                v.username = c.username;
                v.avatarVersion = c.avatarVersion;
                break;
            }
        const session::SessionProfile profile = ref.watch(session::sessionProfileProvider);
        v.lineTag = calls::lineTagFor(profile.profile(), v.current->lineId(), v.current->ourNumber());
        v.ourNumberLabel = calls::ourNumberLabel(profile.profile(), v.current->ourNumber(), v.current->lineId());
        // Calls on other devices are watched only for a taken-over call; for other calls their
        // changes cause no rebuild.
        if (v.current->continued())
            v.takeOverAgain = takeOverAgain(*v.current, ref.watch(data::otherDeviceCallsProvider), scene.people);
        v.waiting = waitingCallOf(scene, ops);
        v.held = heldCallsOf(scene, ops);
        v.room = roomOf(scene, ops);
        return v;
    },
    state::Dispose::Auto);

} // namespace kivo::call_screen
