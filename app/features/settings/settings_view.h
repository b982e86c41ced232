#pragma once
// What others ask of the settings: a page to show when they are next shown ("account" from
// the account menu, "about" from the app menu). The settings clear it once they have opened it;
// a request made before they exist waits for them.
#include "core/state/container.h"

#include <QString>

namespace kivo::settings {

class SettingsPageRequest : public state::Notifier<QString> {
public:
    QString build(state::Ref&) override { return {}; }
    void open(const QString& page) { setState(page); }
    void clear() { setState(QString()); }
};
extern const state::NotifierProvider<SettingsPageRequest> settingsPageRequestProvider;

// Whether the user has a voicemail mailbox with greetings: the home lists the Voicemail page
// only then. The voicemail area knows and the root binds it here; unbound, there is no page.
extern const state::Provider<bool> greetingsListedProvider;

} // namespace kivo::settings
