#pragma once
// The menus of the signed-in window with their keyboard shortcuts: the application menu, File,
// Call, Go and Window. One command model feeds both the menu in the title strip and the
// application-wide shortcuts, so a shortcut is enabled exactly when its menu item is. The Call
// menu follows the current call; the menus are built again whenever it or the language changes.
#include "core/sip/call_info.h"
#include "core/navigation/navigation.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::shell {

using navigation::AppSection;

// One menu item: its English label (translated when shown), its key and whether Shift is part
// of the shortcut. The shortcut is always Ctrl plus the key (the desktop's Command key); Alt is
// never part of it. An item without an action is disabled; an item without a key has no shortcut.
struct Command {
    QString label;
    QString key;
    bool shift = false;
    std::function<void()> action;
    // A divider stands before this item.
    bool groupStart = false;

    bool enabled() const { return bool(action); }
    // "Ctrl+Shift+M", "Ctrl+Return"; empty without a key.
    QString shortcut() const;
};

struct Menu {
    QString title;
    // Every title is shown in the interface's language.
    bool translated = true;
    QList<Command> items;
};

// What the commands act on. Each operation may be left empty: its items are then disabled.
struct CommandTargets {
    // Out of the tray or the banner, shown and focused.
    std::function<void()> showWindow;
    // Behind the tray icon, or into the banner while a call is live; nothing while the banner
    // is shown.
    std::function<void()> hideToTray;
    std::function<void()> quit;
    std::function<void()> minimize;
    std::function<void()> zoom;
    // Our own About page.
    std::function<void()> about;
    std::function<void(AppSection)> showSection;
    std::function<void()> openSearch;
    std::function<void()> focusDialer;
    // Fetches the current section's data again, without waiting.
    std::function<void()> reloadCurrent;
    std::function<void(const QString& id)> answer;
    std::function<void(const QString& id)> hangup;
    std::function<void(const QString& id, bool muted)> setMuted;
    std::function<void(const QString& id, bool held)> setHeld;
};

// The five menus in their order, acting on `call` (the current call when they were built).
QList<Menu> appMenus(const std::optional<sip::CallInfo>& call, const CommandTargets& targets);

// The Call menu alone, for the table of call states.
Menu callMenu(const std::optional<sip::CallInfo>& call, const CommandTargets& targets);

} // namespace kivo::shell
