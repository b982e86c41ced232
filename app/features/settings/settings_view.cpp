#include "settings_view.h"

namespace kivo::settings {

const state::NotifierProvider<SettingsPageRequest> settingsPageRequestProvider("settingsPageRequest");

} // namespace kivo::settings
