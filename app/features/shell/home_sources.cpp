/*
 * Reduces the call engine's current and other calls to the few facts the shell works with, and
 * defines the providers through which the shell reads them and the values owned by other areas.
 */
#include "home_sources.h"

#include "core/sip/sip_providers.h"

namespace kivo::shell {

namespace {
CallFacts factsOf(const sip::CallInfo& c)
{
    return CallFacts{c.id(), c.phase() == sip::CallPhase::dialing, c.isIncomingRinging()};
}
} // namespace

const state::Provider<ShellCalls> shellCallsProvider("shellCalls", [](state::Ref& ref) {
    ShellCalls calls;
    // Both call providers are watched even when there is no current call, so the other calls are
    // still listed then and current stays empty.
    if (const std::optional<sip::CallInfo> current = ref.watch(sip::currentCallProvider))
        calls.current = factsOf(*current);
    for (const sip::CallInfo& c : ref.watch(sip::otherCallsProvider))
        calls.others.append(factsOf(c));
    return calls;
});
const state::NotifierProvider<Held<std::optional<int>>> unreadFeedbackProvider("unreadFeedback");
const state::NotifierProvider<Held<std::optional<int>>> unreadChatProvider("unreadChat");
const state::NotifierProvider<CallerPane> callerPaneProvider("callerPane");
const state::NotifierProvider<Held<bool>> callElsewhereProvider("callElsewhere");

} // namespace kivo::shell
