/*
 * Gathers the two accents and the language into one ThemeInputs value. Since all three are
 * watched, a change in one of them produces a new value for whoever listens.
 */
#include "theme_inputs.h"

#include "accent.h"
#include "core/l10n/preference_providers.h"
#include "system_accent.h"

namespace kivo::theme {

const state::NotifierProvider<OrganizationAccent> organizationAccentProvider("organizationAccentProvider");

void OrganizationAccent::setText(const std::optional<QString>& text) { setState(parseOrganizationAccent(text)); }

const state::Provider<ThemeInputs> themeInputsProvider("themeInputs", [](state::Ref& ref) {
    ThemeInputs in;
    in.systemAccent = ref.watch(systemAccentProvider).color;
    in.organizationAccent = ref.watch(organizationAccentProvider);
    in.persian = ref.watch(l10n::languageProvider) == l10n::AppLanguage::fa;
    return in;
});

// The fallback is created on the first call that finds no container and then registered, so later
// calls get the same one as long as no other is set.
state::Container& appContainer()
{
    if (!state::Container::app()) {
        static state::Container fallback;
        state::Container::setApp(&fallback);
    }
    return *state::Container::app();
}

} // namespace kivo::theme
