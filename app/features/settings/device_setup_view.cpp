/*
 * Decides when the device setup offer is due and counts the offers that found items. Each change
 * of the checklist, and the build itself, schedules a check for the next turn, which reads the
 * checklist and bumps the counter.
 */
#include "device_setup_view.h"

#include "core/sip/sip_providers.h"
#include "core/state/next_turn.h"
#include "settings_log.h"

#include <QPointer>

namespace kivo::settings {

QList<platform::SetupItem> offerDeviceSetup(state::Container& container)
{
    const platform::DeviceSetupState setup = container.read(platform::deviceSetupProvider);
    if (!setup.loaded)
        return {};
    return setup.toPrompt();
}

const state::NotifierProvider<DeviceSetupOffer> deviceSetupOfferProvider("deviceSetupOffer");

int DeviceSetupOffer::build(state::Ref& ref)
{
    QPointer<state::Container> container(&ref.container());
    auto offer = [container] {
        state::deferToNextTurn(container, [container] {
            // Checked when the deferred turn runs, not when it was scheduled: by then the
            // container may be gone or a call may have started.
            if (!container || !container->read(sip::callsProvider).isEmpty())
                return;
            if (!offerDeviceSetup(*container).isEmpty()) {
                qCInfo(settingsLog) << "device setup has items to prompt";
                container->notifier(deviceSetupOfferProvider).counted();
            }
        });
    };
    ref.listen(platform::deviceSetupProvider, [offer](const platform::DeviceSetupState&) { offer(); });
    // Covers the start, before any change is reported. As the check is deferred, build returns 0
    // before counted() adds to it.
    offer();
    return 0;
}

} // namespace kivo::settings
