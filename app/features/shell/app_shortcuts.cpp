#include "app_shortcuts.h"

#include "core/platform/app_quit.h"
#include "core/sip/sip_providers.h"

namespace kivo::shell {

const state::Provider<WindowCommands> windowCommandsProvider("windowCommands", [](state::Ref&) {
    WindowCommands w;
    w.quit = [] { platform::AppQuit::quit(); };
    return w;
});

const state::NotifierProvider<AboutRequest> aboutRequestProvider("aboutRequest");

CommandTargets commandTargets(state::Container& c)
{
    const WindowCommands w = c.read(windowCommandsProvider);
    CommandTargets t;
    t.showWindow = w.showWindow;
    t.hideToTray = w.hideToTray;
    t.quit = w.quit;
    t.minimize = w.minimize;
    t.zoom = w.zoom;
    state::Container* cp = &c;
    t.about = [cp, show = w.showWindow] {
        if (show)
            show();
        cp->notifier(sectionProvider).show(AppSection::settings);
        cp->notifier(aboutRequestProvider).open();
    };
    t.showSection = [cp](AppSection s) { cp->notifier(sectionProvider).show(s); };
    t.openSearch = [cp] { cp->notifier(searchRequestProvider).open(); };
    t.focusDialer = [cp] { cp->read(dialerFocusProvider)->requestFocus(); };
    t.reloadCurrent = [cp] { reloadSection(*cp, cp->read(sectionProvider)); };
    t.answer = [cp](const QString& id) { cp->read(sip::sipServiceProvider)->answer(id); };
    t.hangup = [cp](const QString& id) { cp->read(sip::sipServiceProvider)->hangup(id); };
    t.setMuted = [cp](const QString& id, bool on) { cp->read(sip::sipServiceProvider)->setMuted(id, on); };
    t.setHeld = [cp](const QString& id, bool on) { cp->read(sip::sipServiceProvider)->setHeld(id, on); };
    return t;
}

} // namespace kivo::shell
