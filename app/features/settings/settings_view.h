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

} // namespace kivo::settings
