/*
 * Connects the sounds to the app's state. The settings controller starts from what KivoSounds
 * holds, replaces it once the stored file has been read, and passes each later update to
 * KivoSounds, to its own listeners and to the file. The event provider keeps the last seen call
 * view and unread count in shared pointers, so each callback compares a new state with the one
 * before it and plays only what the difference calls for.
 */
#include "sound_providers.h"

#include "call_view.h"
#include "player_factory.h"
#include "core/data/data_providers.h"
#include "core/session/session_providers.h"

namespace kivo::audio {

const state::Provider<std::shared_ptr<KivoSounds>> kivoSoundsProvider("kivoSounds", [](state::Ref& ref) {
    return std::make_shared<KivoSounds>(ref.read(playerFactoryProvider), ref.read(state::clockProvider));
});

const state::Provider<std::shared_ptr<state::JsonStore>> soundsFileProvider("soundsFile", [](state::Ref&) {
    return std::make_shared<state::JsonStore>(state::appDataFile(QStringLiteral("sounds.json")));
});

SoundSettings SoundSettingsController::build(state::Ref& ref)
{
    m_sounds = ref.read(kivoSoundsProvider);
    m_file = ref.read(soundsFileProvider);
    // The read may finish after the controller is gone, so the callback tests the alive token
    // before it touches any member. No file, or JSON that is not an object, leaves the current
    // settings as they are.
    m_file->read([this, alive = alive()](std::optional<QJsonDocument> doc) {
        if (alive.expired() || !doc || !doc->isObject())
            return;
        apply(SoundSettings::fromJson(doc->object()));
    });
    return m_sounds->settings();
}

void SoundSettingsController::apply(const SoundSettings& settings)
{
    m_sounds->setSettings(settings);
    setState(settings);
}

void SoundSettingsController::update(const SoundSettings& settings)
{
    apply(settings);
    m_file->write(QJsonDocument(settings.toJson()));
}

const state::NotifierProvider<SoundSettingsController> soundSettingsProvider("soundSettings");

namespace {

// The unread count is compared only between loaded lists of one session, so neither the
// first load nor signing in again chimes for voicemails that were already there.
struct KnownUnread {
    std::weak_ptr<api::KivoApi> session; // held weakly, so a later session never looks the same
    int count = 0;
    bool sameSession(const KnownUnread& o) const
    {
        // Neither pointer's owner sorts before the other exactly when both share one control
        // block. This still holds once the session has expired, when lock() could no longer tell
        // two sessions apart.
        return !session.owner_before(o.session) && !o.session.owner_before(session);
    }
};

std::optional<KnownUnread> unread(state::Container& c, const state::AsyncValue<QList<api::Voicemail>>& v)
{
    if (!v.isData())
        return std::nullopt;
    int n = 0;
    for (const api::Voicemail& m : *v.settled())
        n += m.isNew ? 1 : 0;
    return KnownUnread{c.read(session::apiProvider), n};
}

} // namespace

const state::Provider<int> soundEventsProvider("soundEvents", [](state::Ref& ref) {
    std::shared_ptr<KivoSounds> sounds = ref.read(kivoSoundsProvider);
    state::Container& c = ref.container();

    // Starts from the call shown now, so the first change is compared with it and not with an
    // empty state.
    auto shown = std::make_shared<std::optional<CallView>>(ref.read(callViewsProvider).shown);
    auto lastEnded = std::make_shared<std::optional<QString>>();
    ref.listen(callViewsProvider, [sounds, shown, lastEnded](const CallViews& views) {
        const CueChange change = cuesFor(*shown, views.shown, *lastEnded);
        *shown = views.shown;
        *lastEnded = change.lastEndedId;
        for (const QString& cue : change.cues)
            sounds->inCall(cue);
    });

    auto known = std::make_shared<std::optional<KnownUnread>>(unread(c, ref.read(data::voicemailProvider)));
    ref.listen(data::voicemailProvider, [sounds, known, &c](const state::AsyncValue<QList<api::Voicemail>>& v) {
        // A list that is not loaded leaves the known count alone: 2, then a reload, then 3 still
        // chimes.
        const std::optional<KnownUnread> now = unread(c, v);
        if (!now)
            return;
        // The count is stored after a fall too, so 3, 2, 3 chimes on the last step.
        if (*known && (*known)->sameSession(*now) && now->count > (*known)->count)
            sounds->notification();
        *known = now;
    });

    ref.onDispose([sounds] { sounds->dispose(); });
    return 0;
});

} // namespace kivo::audio
