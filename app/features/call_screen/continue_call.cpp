/*
 * Turns the calls running on other devices into at most one offer and carries out the move once it
 * is accepted. offerOf and takeOverAgain each pick a call and name it through offerName, and
 * continuableCallProvider works the offer out again when the current call, the calls elsewhere or
 * the directory changes. ContinueCall keeps the id of the call being moved as its state, which
 * also bars a second start. A move has two asynchronous steps, moveCall on the API and then
 * continueCall on the SIP service, and each way out of them goes through settle.
 */
#include "continue_call.h"

#include "call_views.h"
#include "core/data/data_providers.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"

#include <QPointer>

namespace kivo::call_screen {

namespace {

QString offerName(const api::LiveCall& call, const QList<api::Colleague>& people)
{
    if (auto colleague = colleagueName(people, call.number))
        return *colleague;
    return call.name.isEmpty() ? call.number : call.name;
}

} // namespace

std::optional<ContinueOffer> offerOf(const std::optional<sip::CallInfo>& current,
                                     const state::AsyncValue<QList<api::LiveCall>>& elsewhere,
                                     const QList<api::Colleague>& people)
{
    if (current)
        return std::nullopt;
    const QList<api::LiveCall>* calls = elsewhere.settled();
    if (!calls || calls->isEmpty())
        return std::nullopt;
    const api::LiveCall& call = calls->first();
    // The offer holds its own copy of the call, so it stays valid after the list behind the
    // reference is gone.
    return ContinueOffer{call, offerName(call, people)};
}

std::optional<ContinueOffer> takeOverAgain(const sip::CallInfo& call,
                                           const state::AsyncValue<QList<api::LiveCall>>& elsewhere,
                                           const QList<api::Colleague>& people)
{
    if (!call.continued())
        return std::nullopt;
    const QList<api::LiveCall>* calls = elsewhere.settled();
    if (!calls)
        return std::nullopt;
    // Numbers are compared as exact text, and when two calls share one the first in the list wins.
    for (const api::LiveCall& live : *calls)
        if (live.number == call.remoteNumber())
            return ContinueOffer{live, offerName(live, people)};
    return std::nullopt;
}

const state::Provider<std::optional<ContinueOffer>> continuableCallProvider(
    "continuableCall", [](state::Ref& ref) {
        const auto current = ref.watch(sip::currentCallProvider);
        const auto elsewhere = ref.watch(data::otherDeviceCallsProvider);
        const auto directory = ref.watch(data::directoryProvider);
        // An unsettled directory counts as an empty one: the offer appears at once under the
        // call's own name or number and takes the colleague's name when the directory arrives.
        const api::DirectoryResult* d = directory.settled();
        return offerOf(current, elsewhere, d ? d->people : QList<api::Colleague>{});
    });

std::optional<QString> ContinueCall::build(state::Ref& ref)
{
    // Kept because start runs outside build and has no ref to read providers with; until build has
    // run, start finds null and does nothing.
    m_container = &ref.container();
    return std::nullopt;
}

void ContinueCall::start(const ContinueOffer& offer, std::function<void(std::optional<QString>)> done)
{
    auto finish = [done](std::optional<QString> r) {
        if (done)
            done(std::move(r));
    };
    state::Container* c = m_container;
    std::shared_ptr<api::KivoApi> api = c ? c->read(session::apiProvider) : nullptr;
    // state() holds an id while a move runs, so a second start ends here and its caller gets none,
    // just as after a success.
    if (!api || state()) {
        finish(std::nullopt);
        return;
    }
    // Set before the request goes out, so a second press during the wait is already refused.
    setState(offer.call.id);
    std::weak_ptr<bool> alive = this->alive();
    // The callbacks can arrive after this notifier is gone. The state is then left alone, but the
    // caller still gets its answer.
    auto settle = [this, alive, finish](std::optional<QString> r) {
        if (!alive.expired())
            setState(std::nullopt);
        finish(std::move(r));
    };
    api->moveCall(offer.call.id, [c, alive, offer, settle](api::ApiResult<QString> r) {
        if (alive.expired()) {
            settle(std::nullopt);
            return;
        }
        if (!r) {
            // An error that did not come from the API is passed on as it stands and leaves the
            // list alone. An API error also invalidates the list, since the offer may rest on a
            // call that can no longer be moved.
            if (!r.error().isApi()) {
                settle(r.error().message());
                return;
            }
            c->invalidate(data::otherDeviceCallsProvider);
            settle(l10n::tr(r.error().message()));
            return;
        }
        // An empty name becomes none, so the SIP service can tell a missing name from a blank one.
        const auto name = offer.name.isEmpty() ? std::nullopt : std::optional<QString>(offer.name);
        c->read(sip::sipServiceProvider)
            ->continueCall(r.value(), name, offer.call.number, offer.call.startedAt, [settle](bool started) {
                settle(started ? std::nullopt
                               : std::optional<QString>(l10n::tr(QStringLiteral(
                                   "This device is not connected to Kivo yet. Try again in a moment."))));
            });
    });
}

const state::NotifierProvider<ContinueCall> continueCallProvider("continueCall");

QString continueWhere(bool app)
{
    return app ? QStringLiteral("On your other device") : QStringLiteral("On your desk phone");
}

QString continueButtonLabel(qreal width)
{
    // The limit itself gets the long label: 340 gives "Continue here", 339 gives "Continue".
    return width >= 340 ? QStringLiteral("Continue here") : QStringLiteral("Continue");
}

} // namespace kivo::call_screen
