#pragma once
// The offer to grant the device permissions the setup checklist still lists. The app offers
// it once things have settled at start and after each change of the checklist, while no call
// is up. On the desktop the checklist is loaded and empty from the start, so the offer never
// shows anything; the step-by-step sheet that would follow is not part of this app.
#include "core/platform/device_hooks.h"
#include "core/state/container.h"

#include <QList>

namespace kivo::settings {

// The items the offer would prompt for now: none until the checklist is loaded. It reads the
// checklist once and changes nothing.
QList<platform::SetupItem> offerDeviceSetup(state::Container& container);

// Kept for the life of the app: offers on the next turn after start and after every change of
// the checklist, unless a call is up. Its value counts the offers that found something.
class DeviceSetupOffer : public state::Notifier<int> {
public:
    int build(state::Ref& ref) override;
    void counted() { setState(state() + 1); }
};
extern const state::NotifierProvider<DeviceSetupOffer> deviceSetupOfferProvider;

} // namespace kivo::settings
