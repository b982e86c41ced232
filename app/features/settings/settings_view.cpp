/*
 * Defines the page request, empty at first, and a greetings flag that defaults to false.
 */
#include "settings_view.h"

namespace kivo::settings {

const state::NotifierProvider<SettingsPageRequest> settingsPageRequestProvider("settingsPageRequest");

const state::Provider<bool> greetingsListedProvider("greetingsListed", [](state::Ref&) { return false; });

} // namespace kivo::settings
