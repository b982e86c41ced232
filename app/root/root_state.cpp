#include "root_state.h"

#include "core/audio/call_sounds.h"
#include "core/audio/dial_history.h"
#include "core/audio/media_cache.h"
#include "core/audio/sound_providers.h"
#include "core/data/kivo_topics.h"
#include "core/l10n/app_language.h"
#include "core/platform/app_icon_manager.h"
#include "core/call_ui/phone_link_dialer.h"
#include "core/navigation/navigation.h"
#include "features/calls/place_call.h"
#include "core/l10n/preference_providers.h"
#include "core/l10n/translation.h"
#include "core/data/profile_sync.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "core/state/next_turn.h"
#include "core/widgets/kit_providers.h"
#include "features/settings/device_setup_view.h"
#include "features/settings/settings_view.h"
#include "features/shell/app_shortcuts.h"
#include "features/shell/presence.h"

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

const state::Provider<SessionPhase> sessionPhaseProvider("sessionPhase", [](state::Ref& ref) {
    const session::SessionState s = ref.watch(session::sessionProvider);
    if (s.isLoading() && !s.hasData())
        return SessionPhase::loading;
    if (s.hasError())
        return SessionPhase::failed;
    const std::optional<session::PhoneSession>* current = s.settled();
    return current && *current ? SessionPhase::signedIn : SessionPhase::signedOut;
});

const state::Provider<InterfaceKey> interfaceKeyProvider("interfaceKey", [](state::Ref& ref) {
    const l10n::AppLanguage language = ref.watch(l10n::languageProvider);
    const l10n::DigitsMode digits = ref.watch(l10n::digitsProvider);
    return InterfaceKey{l10n::code(language), l10n::name(digits), l10n::direction(language) == Qt::RightToLeft};
});

namespace {

// The shell's requests for a settings page (the account menu's account page, the app menu's
// About), handed to the settings, which open the page when they are shown.
class SettingsRequests : public state::Notifier<int> {
public:
    int build(state::Ref& ref) override
    {
        state::Container* c = &ref.container();
        ref.listen(shell::openSettingsAccountProvider, [c](bool on) {
            if (!on)
                return;
            c->notifier(settings::settingsPageRequestProvider).open(QStringLiteral("account"));
            state::deferToNextTurn(nullptr, [c] { c->notifier(shell::openSettingsAccountProvider).set(false); });
        });
        ref.listen(shell::aboutRequestProvider, [c](int) {
            c->notifier(settings::settingsPageRequestProvider).open(QStringLiteral("about"));
        });
        return 0;
    }
};
const state::NotifierProvider<SettingsRequests> settingsRequestsProvider("settingsRequests");

} // namespace

const std::vector<const state::ProviderBase*>& appWideProviders()
{
    static const std::vector<const state::ProviderBase*> providers{&data::kivoTopicsProvider,
        &data::profileSyncProvider, &platform::appIconManagerProvider, &call_ui::phoneLinkDialerProvider,
        &audio::soundSettingsProvider, &audio::soundEventsProvider, &audio::callSoundsProvider,
        &audio::dialHistoryProvider, &audio::mediaCacheProvider, &settingsRequestsProvider,
        &settings::deviceSetupOfferProvider};
    return providers;
}

void bindShellSeams(state::Container& container)
{
    state::Container* c = &container;
    call_ui::ShellActions actions;
    actions.showRecents = [c] { c->notifier(navigation::sectionProvider).show(navigation::AppSection::recents); };
    // A link's number replaces the field's text in one step: typing it key by key would append
    // it to what the field held and sound a key for every character.
    actions.editBeforeCalling = [c](const QString& number) { calls::editBeforeCalling(*c, number); };
    // Chats are not built yet: a chat's notification only has to be told from a missed call's.
    actions.openChatFromMac = [](const QString& reference) { return reference.startsWith(QLatin1String("chat:")); };
    container.overrideWith(call_ui::shellActionsProvider, state::overrideValue(call_ui::shellActionsProvider, actions));
}

void bindKitSeams(state::Container& container)
{
    using Photos = std::shared_ptr<const widgets::AvatarPhotos>;
    container.overrideWith(widgets::avatarPhotosProvider,
        std::make_shared<state::Provider<Photos>>(widgets::avatarPhotosProvider.name(), [](state::Ref& ref) {
            const std::shared_ptr<api::KivoApi> client = ref.watch(session::apiProvider);
            if (!client)
                return Photos();
            // The kit may hold these after the session ends; then they answer nothing.
            const std::weak_ptr<api::KivoApi> weak = client;
            auto photos = std::make_shared<widgets::AvatarPhotos>();
            photos->address = [weak](const QString& username, int version) {
                const auto server = weak.lock();
                return server ? QUrl(server->avatarUrl(username, version)) : QUrl();
            };
            photos->fetch = [weak](const QUrl& address, std::function<void(const QByteArray&)> done) {
                if (const auto server = weak.lock())
                    server->picture(address, [done](api::ApiResult<QByteArray> r) { done(r ? r.value() : QByteArray()); });
            };
            return Photos(std::move(photos));
        }));
}

void bindEngineWords(state::Container& container)
{
    container.overrideWith(sip::noticeWordsProvider,
        state::overrideValue(sip::noticeWordsProvider, sip::NoticeWords([](const QString& text) { return l10n::tr(text); })));
}

} // namespace kivo::root
