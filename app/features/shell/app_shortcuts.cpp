/*
 * Builds the callbacks behind the menu commands in two layers. A provider wraps the window
 * operations, and commandTargets copies them beside operations on the section, the search, the
 * dial pad and the SIP service. Apart from that copy nothing is looked up while the table is
 * built: the callbacks hold the container's address and read their providers when they run, so the
 * container must outlive them.
 */
#include "app_shortcuts.h"

#include "core/call_ui/desktop_shell.h"
#include "core/platform/window_manager.h"
#include "core/sip/sip_providers.h"

#include <QQuickWindow>

namespace kivo::shell {

using navigation::AppSection;
using navigation::sectionProvider;
using navigation::searchRequestProvider;
using navigation::dialerFocusProvider;
using navigation::reloadSection;

// The desktop coordinator and the window are reached only when a command runs.
const state::Provider<WindowCommands> windowCommandsProvider("windowCommands", [](state::Ref& ref) {
    state::Container* c = &ref.container();
    auto desktop = [c]() -> call_ui::DesktopShell& { return c->notifier(call_ui::desktopModeProvider); };
    auto window = [c]() -> QQuickWindow* {
        // Looked up again at each use; with no manager or no window yet this gives null and zoom
        // does nothing.
        platform::WindowManager* w = c->read(platform::windowManagerProvider);
        return w ? w->window() : nullptr;
    };
    WindowCommands w;
    w.showWindow = [desktop] { desktop().showWindow(); };
    w.hideToTray = [desktop] { desktop().hideToTray(); };
    w.quit = [desktop] { desktop().quit(); };
    w.minimize = [c] {
        if (platform::WindowManager* w = c->read(platform::windowManagerProvider))
            w->minimize();
    };
    // Zoom: maximised, or back to the size before.
    w.zoom = [window] {
        // Only Maximized counts as zoomed: from any other visibility, minimised included, this
        // maximises.
        if (QQuickWindow* win = window())
            win->visibility() == QWindow::Maximized ? win->showNormal() : win->showMaximized();
    };
    return w;
});

const state::NotifierProvider<AboutRequest> aboutRequestProvider("aboutRequest");

CommandTargets commandTargets(state::Container& c)
{
    // An operation that is empty here is copied empty, so the targets still show that it is
    // missing.
    const WindowCommands w = c.read(windowCommandsProvider);
    CommandTargets t;
    t.showWindow = w.showWindow;
    t.hideToTray = w.hideToTray;
    t.quit = w.quit;
    t.minimize = w.minimize;
    t.zoom = w.zoom;
    state::Container* cp = &c;
    t.about = [cp, show = w.showWindow] {
        // Calling an empty std::function throws, and About must open even when nothing can show
        // the window. The settings section is chosen before the counter moves.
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
