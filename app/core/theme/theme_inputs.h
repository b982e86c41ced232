#pragma once
// The providers the themes are built from: the desktop's accent, the organisation's accent
// (which the root view sets from the profile) and the interface language.
#include "core/state/container.h"
#include "theme_data.h"

namespace kivo::theme {

class OrganizationAccent : public state::Notifier<std::optional<QColor>> {
public:
    std::optional<QColor> build(state::Ref&) override { return std::nullopt; }
    // The profile's accent text (nothing when signed out); see parseOrganizationAccent.
    void setText(const std::optional<QString>& text);
};
extern const state::NotifierProvider<OrganizationAccent> organizationAccentProvider;

// Everything kivoTheme needs besides the brightness, watched.
extern const state::Provider<ThemeInputs> themeInputsProvider;

// The app's container; a process-wide one is made when the app has not set one (tools).
state::Container& appContainer();

} // namespace kivo::theme
