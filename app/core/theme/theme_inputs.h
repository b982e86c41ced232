#pragma once
// The providers the themes are built from.
//
// persianInterfaceProvider is a stand-in for "the interface language is Persian" until the
// language preference is wired in; organizationAccentProvider holds the signed-in
// organisation's accent, which the root view sets from the profile.
#include "core/state/container.h"
#include "theme_data.h"

namespace kivo::theme {

class PersianInterface : public state::Notifier<bool> {
public:
    bool build(state::Ref&) override { return false; }
    void set(bool persian) { setState(persian); }
};
extern const state::NotifierProvider<PersianInterface> persianInterfaceProvider;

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
