#pragma once
// What fills the window, decided from the session and the window mode alone.
#include "core/call_ui/desktop_shell.h"
#include "core/state/container.h"

#include <QString>
#include <vector>

namespace kivo::root {

// Where the saved session stands, as the root sees it.
enum class SessionPhase { loading, signedOut, failed, signedIn };
enum class RootScreen { loading, connect, home, banner };

RootScreen chooseScreen(SessionPhase session, call_ui::DesktopMode mode);
QString screenName(RootScreen screen);

// The session as the root sees it. Follows the session controller once it exists.
extern const state::Provider<SessionPhase> sessionPhaseProvider;

// The interface is built anew whenever this key changes: the language and the digit mode.
struct InterfaceKey {
    QString language = QStringLiteral("en");
    QString digits = QStringLiteral("all");
    bool rtl = false;
    bool operator==(const InterfaceKey&) const = default;
    QString text() const { return language + QLatin1Char('|') + digits; }
};
extern const state::Provider<InterfaceKey> interfaceKeyProvider;

// Providers that, once created at the first sign-in, live until the app ends; the root
// keeps them while a session exists.
const std::vector<const state::ProviderBase*>& appWideProviders();

// Binds the seams through which the desktop coordinator reaches the shell: the recents for a
// clicked missed-call notification, the dial pad for a link it must not dial. Call once on the
// app's container, before anything reads them.
void bindShellSeams(state::Container& container);

// Binds the server's pictures of the signed-in session and the directory's photos to the kit's
// avatars. Call once on the app's container, before anything reads them.
void bindKitSeams(state::Container& container);

// Binds the translation of the call engine's own notices, which are English. Call once on the
// app's container, before anything reads them.
void bindEngineWords(state::Container& container);

} // namespace kivo::root
