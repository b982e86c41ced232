#include "root_state.h"

#include "texting_seams.h"
#include "directory_seams.h"
#include "recording_seams.h"

#include "core/audio/call_sounds.h"
#include "core/data/data_providers.h"
#include "core/audio/dial_history.h"
#include "core/audio/media_cache.h"
#include "core/audio/sound_providers.h"
#include "core/data/kivo_topics.h"
#include "core/data/load_retry.h"
#include "core/l10n/app_language.h"
#include "core/platform/app_icon_manager.h"
#include "core/call_ui/phone_link_dialer.h"
#include "core/navigation/navigation.h"
#include "features/call_screen/continue_call.h"
#include "features/calls/place_call.h"
#include "features/history/caller_actions.h"
#include "features/history/caller_target.h"
#include "features/shell/home_sources.h"
#include "features/shell/search_session.h"
#include "features/inbox/chat/chat_texts.h"
#include "features/inbox/chat/chat_drafts.h"
#include "features/inbox/chat/chat_notifications.h"
#include "features/inbox/chat/chat_providers.h"
#include "features/settings/own_status.h"
#include "features/shell/presence.h"
#include "core/l10n/preference_providers.h"
#include "core/l10n/translation.h"
#include "core/data/profile_sync.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "core/state/clock.h"
#include "core/widgets/kit_providers.h"
#include "core/widgets/render_path.h"
#include "features/shell/home_sources.h"
#include "features/shell/search_session.h"
#include "features/inbox/inbox_view_state.h"
#include "features/inbox/voicemail/feedback_view_data.h"
#include "features/inbox/voicemail/voicemail_greetings.h"
#include "features/inbox/voicemail/voicemail_greetings_actions.h"
#include "core/state/next_turn.h"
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

// The shell slides its side pane by its own flag; the call history owns what the pane shows.
// Each follows the other: a target opens the pane, and the shell closing it (a call coming
// forward) clears the target.
const state::Provider<bool> callerPaneSyncProvider("callerPaneSync", [](state::Ref& ref) {
    state::Container* c = &ref.container();
    ref.listen(history::callerTargetProvider, [c](const std::optional<history::CallerTarget>& target) {
        if (target)
            c->notifier(shell::callerPaneProvider).open();
        else
            c->notifier(shell::callerPaneProvider).close();
    });
    ref.listen(shell::callerPaneProvider, [c](bool open) {
        if (!open && c->read(history::callerTargetProvider))
            c->notifier(history::callerTargetProvider).close();
    });
    return true;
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
    static const std::vector<const state::ProviderBase*> providers{&data::kivoTopicsProvider, &callerPaneSyncProvider,
        &data::profileSyncProvider, &platform::appIconManagerProvider, &call_ui::phoneLinkDialerProvider,
        &audio::soundSettingsProvider, &audio::soundEventsProvider, &audio::callSoundsProvider,
        &audio::dialHistoryProvider, &audio::mediaCacheProvider, &inbox::chatNotificationsProvider,
        &inbox::chatDraftsProvider, &inbox::greetingsStartupProvider, &settingsRequestsProvider,
        &settings::deviceSetupOfferProvider, &sip::sipLogProvider};
    return providers;
}

namespace {

// The account chip words and changes the user's status the way the settings do.
class SettingsPresence : public shell::PresenceActions {
public:
    explicit SettingsPresence(std::shared_ptr<state::Clock> clock)
        : m_clock(std::move(clock))
    {
    }
    QString statusEnds(const QString& code, qint64 until) const override
    {
        return settings::statusEnds(api::OwnStatus{code, until}, m_clock->now()).value_or(QString());
    }
    void applyStatus(state::Container& container, const QString& code, std::function<void(QString)> done) override
    {
        settings::applyStatus(container, code, 0, std::move(done));
    }

private:
    std::shared_ptr<state::Clock> m_clock;
};

} // namespace

void bindShellSeams(state::Container& container)
{
    container.overrideWith(shell::presenceActionsProvider,
        std::make_shared<state::Provider<std::shared_ptr<shell::PresenceActions>>>(
            shell::presenceActionsProvider.name(), [](state::Ref& ref) -> std::shared_ptr<shell::PresenceActions> {
                return std::make_shared<SettingsPresence>(ref.watch(state::clockProvider));
            }));
    state::Container* c = &container;
    call_ui::ShellActions actions;
    actions.showRecents = [c] { c->notifier(navigation::sectionProvider).show(navigation::AppSection::recents); };
    // A link's number replaces the field's text in one step: typing it key by key would append
    // it to what the field held and sound a key for every character.
    actions.editBeforeCalling = [c](const QString& number) { calls::editBeforeCalling(*c, number); };
    actions.openChatFromMac = [c](const QString& reference) { return inbox::openChatFromMac(*c, reference); };
    actions.placeCall = [c](const QString& number, std::optional<int> lineId) {
        calls::placeCall(*c, number, std::nullopt, lineId);
    };
    container.overrideWith(call_ui::shellActionsProvider, state::overrideValue(call_ui::shellActionsProvider, actions));
    bindRecordingSeams(container);
    bindDirectorySeams(container);
    bindTextingSeams(container);
    // The Calls list and the caller page open the voicemail left during a call in the Inbox,
    // shown alone with "Show all".
    container.overrideWith(history::callerActionsProvider, std::make_shared<state::Provider<history::CallerActions>>(
        history::callerActionsProvider.name(), [c](state::Ref& ref) {
            history::CallerActions a = history::defaultCallerActions(ref.container());
            a.openVoicemail = [c](const QString& id) { c->notifier(inbox::inboxStateProvider).focusVoicemail(*c, id); };
            return a;
        }));
    // The settings list their Voicemail page while the user has greetings to manage.
    container.overrideWith(settings::greetingsListedProvider, std::make_shared<state::Provider<bool>>(
        settings::greetingsListedProvider.name(), [](state::Ref& ref) { return ref.watch(inbox::hasGreetingsProvider); }));
    // The Inbox's badges count what its lists count, once they have loaded.
    container.overrideWith(shell::unreadChatProvider, std::make_shared<state::Provider<std::optional<int>>>(
        shell::unreadChatProvider.name(), [](state::Ref& ref) -> std::optional<int> {
            if (!data::countKnown(ref.watch(inbox::chatConversationsProvider)))
                return std::nullopt;
            return ref.watch(inbox::unreadChatProvider);
        }));
    container.overrideWith(shell::searchActionsProvider, std::make_shared<state::Provider<shell::SearchActions>>(
        shell::searchActionsProvider.name(), [c](state::Ref&) {
            // A caller or call chosen in the search opens in the caller pane, or as a page over
            // the search without one; a conversation in the Inbox.
            shell::SearchActions a = shell::shellSearchActions(*c);
            a.openCaller = [c](const QString& number, const QString& name, bool named) {
                history::openCaller(*c, number, name, named);
            };
            a.showCallDetails = [c](const api::CallRecord& call, const QString& name, bool named) {
                history::showCallDetails(*c, call, name, named);
            };
            a.callerUnderSearch = false;
            a.mountedCallerPanes = [c] { return c->read(history::mountedCallerPanesProvider); };
            a.openChat = [c](const QString& id) { inbox::showFoundChat(*c, id); };
            a.openVoicemail = [c](const QString& id) { c->notifier(inbox::inboxStateProvider).openVoicemail(*c, id); };
            a.openFeedback = [c](const QString& id) { c->notifier(inbox::inboxStateProvider).openFeedback(*c, id); };
            return a;
        }));
    container.overrideWith(shell::searchChatsProvider, std::make_shared<state::Provider<shell::SearchChats>>(
        shell::searchChatsProvider.name(), [](state::Ref& ref) {
            shell::SearchChats out;
            const auto list = ref.watch(inbox::chatConversationsProvider);
            out.loading = list.isLoading();
            if (!list.settled())
                return out;
            for (const inbox::ChatConversation& conversation : *list.settled()) {
                out.items.append({conversation.id, inbox::chatTitle(conversation), conversation.lastBody,
                    conversation.participants.isEmpty() ? QString() : conversation.participants.first().username});
            }
            return out;
        }));
    // The offer to continue a call from another device: the narrow shell's bottom bar carries it
    // (and makes room for it) whenever the call screens would offer it.
    container.overrideWith(shell::callElsewhereProvider, std::make_shared<state::Provider<bool>>(
        shell::callElsewhereProvider.name(),
        [](state::Ref& ref) { return ref.watch(call_screen::continuableCallProvider).has_value(); }));
    // Reloading the Inbox (pulling its voicemail, the menu's Reload) brings its feedback
    // recordings too, once the voicemail list is back.
    container.overrideWith(navigation::reloadAlsoInboxProvider, state::overrideValue(navigation::reloadAlsoInboxProvider,
        navigation::InboxReload([](state::Container& c) { c.invalidate(inbox::feedbackProvider); })));
    container.overrideWith(shell::unreadFeedbackProvider, std::make_shared<state::Provider<std::optional<int>>>(
        shell::unreadFeedbackProvider.name(), [](state::Ref& ref) -> std::optional<int> {
            if (!data::countKnown(ref.watch(inbox::feedbackProvider)))
                return std::nullopt;
            return ref.watch(inbox::unreadFeedbackProvider);
        }));
    // The search looks through the feedback recordings and opens what it finds in the Inbox.
    container.overrideWith(shell::searchFeedbackProvider, std::make_shared<state::Provider<QList<shell::search::FeedbackItem>>>(
        shell::searchFeedbackProvider.name(), [](state::Ref& ref) {
            const state::AsyncValue<inbox::FeedbackData> v = ref.watch(inbox::feedbackProvider);
            QList<shell::search::FeedbackItem> out;
            if (const inbox::FeedbackData* d = v.settled())
                for (const inbox::FeedbackItem& f : d->recordings)
                    out.append({f.id, f.shareId, f.boxName, f.createdAt});
            return out;
        }));
}

void bindKitSeams(state::Container& container)
{
    // The software renderer draws no glass: the plain look, unless the user chose glass (which
    // the host then draws on the GL path from the next start).
    container.overrideWith(l10n::liquidGlassByDefaultProvider,
        state::overrideValue(l10n::liquidGlassByDefaultProvider, !widgets::softwareRenderer()));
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
    // Avatars that know only a number find the colleague's photo in the directory; the list
    // changes only with a photo, not with a presence, so avatars are not told of every status.
    container.overrideWith(widgets::colleaguePhotosProvider,
        std::make_shared<state::Provider<widgets::ColleaguePhotos>>(widgets::colleaguePhotosProvider.name(),
            [](state::Ref& ref) {
                const auto directory = ref.watch(data::directoryProvider);
                const api::DirectoryResult* d = directory.settled();
                if (!d)
                    return widgets::ColleaguePhotos();
                std::vector<widgets::ColleaguePhoto> out;
                for (const api::Colleague& c : d->people) {
                    if (c.avatarVersion > 0)
                        out.push_back({c.extension, c.username, int(c.avatarVersion)});
                }
                return widgets::ColleaguePhotos(std::move(out));
            }));
}

void bindEngineWords(state::Container& container)
{
    container.overrideWith(sip::noticeWordsProvider,
        state::overrideValue(sip::noticeWordsProvider, sip::NoticeWords([](const QString& text) { return l10n::tr(text); })));
}

} // namespace kivo::root
