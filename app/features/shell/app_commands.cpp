/*
 * Builds the window's five menus as plain data, with each item's action bound to the targets and,
 * in the Call menu, to the call given. A missing target leaves its action empty, and an empty
 * action is what disables an item. The actions hold copies of what they need, so they stay usable
 * after the arguments are gone. They keep the call's id and flags from the moment of building, so
 * the menus must be built again when the call changes.
 */
#include "app_commands.h"

namespace kivo::shell {

using navigation::AppSection;

namespace {

using Action = std::function<void()>;

// Both parts must be there for the item to do anything.
Action both(const Action& first, const Action& then)
{
    // Only `then` decides whether the item is enabled. Without `first` it simply runs alone.
    if (!then)
        return {};
    return [first, then] {
        if (first)
            first();
        then();
    };
}

Command item(const char* label, const char* key, bool shift, Action action, bool groupStart = false)
{
    return Command{QString::fromUtf8(label), QString::fromUtf8(key), shift, std::move(action), groupStart};
}

Action showing(const CommandTargets& t, AppSection section)
{
    if (!t.showSection)
        return {};
    // The window comes first, so the section opens in a window that is already shown.
    return both(t.showWindow, [show = t.showSection, section] { show(section); });
}

Menu appMenu(const CommandTargets& t)
{
    return Menu{QStringLiteral("Kivo"), true,
        {
            item("About Kivo", "", false, t.about),
            item("Settings…", ",", false, showing(t, AppSection::settings), true),
            item("Hide Kivo", "H", false, t.hideToTray, true),
            item("Quit Kivo", "Q", false, t.quit, true),
        }};
}

Menu fileMenu(const CommandTargets& t)
{
    // Stays empty without showSection, which disables New Call even if the dialer could be
    // focused.
    Action newCall;
    if (t.showSection) {
        newCall = both(t.showWindow, [t] {
            // The keypad is shown before its dialer takes the focus; a missing focusDialer skips
            // just that last step.
            t.showSection(AppSection::keypad);
            if (t.focusDialer)
                t.focusDialer();
        });
    }
    return Menu{QStringLiteral("File"), true,
        {
            item("New Call", "N", false, newCall),
            item("Search", "K", false, both(t.showWindow, t.openSearch)),
            item("Reload", "R", false, t.reloadCurrent),
            item("Close Window", "W", false, t.hideToTray),
        }};
}

Menu goMenu(const CommandTargets& t)
{
    return Menu{QStringLiteral("Go"), true,
        {
            item("Keypad", "0", false, showing(t, AppSection::keypad)),
            item("Calls", "1", false, showing(t, AppSection::recents)),
            item("Contacts", "2", false, showing(t, AppSection::contacts)),
            item("Voicemail", "3", false, showing(t, AppSection::voicemail)),
            item("Settings", "4", false, showing(t, AppSection::settings)),
        }};
}

Menu windowMenu(const CommandTargets& t)
{
    return Menu{QStringLiteral("Window"), true,
        {
            item("Minimize", "M", false, t.minimize),
            item("Zoom", "", false, t.zoom),
        }};
}

template <class F>
Action onCall(bool enabled, const F& target, std::function<void(const F&)> run)
{
    // Tested when the menu is built, not when the item is chosen. The callers name F explicitly
    // because a lambda cannot be matched to std::function<void(const F&)> by deduction.
    if (!enabled || !target)
        return {};
    return [target, run] { run(target); };
}

} // namespace

QString Command::shortcut() const
{
    if (key.isEmpty())
        return {};
    // Shift keeps pairs apart that share a key: "Ctrl+M" minimizes and "Ctrl+Shift+M" mutes.
    return (shift ? QStringLiteral("Ctrl+Shift+") : QStringLiteral("Ctrl+")) + key;
}

Menu callMenu(const std::optional<sip::CallInfo>& call, const CommandTargets& t)
{
    // An incoming ringing call enables Answer and Decline, while Mute and Hold wait for the active
    // phase. Without a call all the flags are false, so the four items are disabled.
    const bool ringingIn = call && call->isIncomingRinging();
    const bool live = call && !call->isEnded();
    const bool active = call && call->phase() == sip::CallPhase::active;
    const bool muted = call && call->muted();
    const bool held = call && call->held();
    const QString id = call ? call->id() : QString();

    using IdFn = std::function<void(const QString&)>;
    using FlagFn = std::function<void(const QString&, bool)>;
    return Menu{QStringLiteral("Call"), true,
        {
            item("Answer", "Return", false, onCall<IdFn>(ringingIn, t.answer, [id](const IdFn& f) { f(id); })),
            item(ringingIn ? "Decline" : "Hang Up", ".", false,
                onCall<IdFn>(live, t.hangup, [id](const IdFn& f) { f(id); })),
            item(muted ? "Unmute" : "Mute", "M", true,
                onCall<FlagFn>(active, t.setMuted, [id, muted](const FlagFn& f) { f(id, !muted); })),
            item(held ? "Resume" : "Hold", "H", true,
                onCall<FlagFn>(active, t.setHeld, [id, held](const FlagFn& f) { f(id, !held); })),
        }};
}

QList<Menu> appMenus(const std::optional<sip::CallInfo>& call, const CommandTargets& targets)
{
    // AppMenuModel addresses items by their position in this list.
    return {appMenu(targets), fileMenu(targets), callMenu(call, targets), goMenu(targets), windowMenu(targets)};
}

} // namespace kivo::shell
