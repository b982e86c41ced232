#include "root_state.h"

namespace kivo::root {

RootScreen chooseScreen(SessionPhase session, call_ui::DesktopMode mode)
{
    switch (session) {
    case SessionPhase::loading:
        return RootScreen::loading;
    case SessionPhase::signedOut:
    case SessionPhase::failed:
        return RootScreen::connect;
    case SessionPhase::signedIn:
        return mode == call_ui::DesktopMode::incomingBanner ? RootScreen::banner : RootScreen::home;
    }
    return RootScreen::connect;
}

QString screenName(RootScreen screen)
{
    switch (screen) {
    case RootScreen::loading:
        return QStringLiteral("loading");
    case RootScreen::connect:
        return QStringLiteral("connect");
    case RootScreen::home:
        return QStringLiteral("home");
    case RootScreen::banner:
        return QStringLiteral("banner");
    }
    return {};
}

const state::Provider<SessionPhase> sessionPhaseProvider("sessionPhase", [](state::Ref&) {
    return SessionPhase::signedOut;
});

const state::Provider<InterfaceKey> interfaceKeyProvider("interfaceKey", [](state::Ref&) { return InterfaceKey{}; });

const std::vector<const state::ProviderBase*>& appWideProviders()
{
    static const std::vector<const state::ProviderBase*> providers{};
    return providers;
}

} // namespace kivo::root
