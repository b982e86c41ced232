/*
 * Connects the preferences to the state container. Each build here creates a preference over the
 * shared store and returns the state it starts with; later changes, such as the value found in the
 * file, come through the preference's changed signal and end in setState. The language controller
 * makes this connection itself, because LanguagePreference is not a PreferenceBase and must also
 * be fed session snapshots. The other controllers leave it to adopt.
 */
#include "preference_providers.h"

#include "core/state/clock.h"

namespace kivo::l10n {

const state::Provider<std::shared_ptr<PreferenceStore>> languageStoreProvider("languageStore", [](state::Ref&) {
    return std::make_shared<PreferenceStore>(PreferenceStore::appDataFolder(), languageFileName);
});

const state::Provider<bool> liquidGlassByDefaultProvider("liquidGlassByDefault", [](state::Ref&) { return true; });

// Being settled without a session lets the first-run guess go ahead as soon as the file turns out
// to hold no language.
const state::Provider<SessionSnapshot> languageSessionProvider("languageSession", [](state::Ref&) {
    return SessionSnapshot{true, false, {}};
});

AppLanguage LanguageController::build(state::Ref& ref)
{
    // The preference keeps a plain reference to the store, not a share in it, so the store must
    // outlive the preference.
    m_pref = std::make_unique<LanguagePreference>(*ref.read(languageStoreProvider));
    // The preference is also the receiver, so the connection ends with it; the alive token is
    // checked before the controller is touched.
    QObject::connect(m_pref.get(), &LanguagePreference::changed, m_pref.get(), [this, alive = alive()] {
        if (!alive.expired())
            setState(m_pref->state());
    });
    LanguagePreference* pref = m_pref.get();
    ref.listen(languageSessionProvider, [pref](const SessionSnapshot& s) { pref->sessionChanged(s); });
    // The listener is there for later changes; the current snapshot is passed in by hand, since
    // the first-run steps wait for a settled one.
    pref->sessionChanged(ref.read(languageSessionProvider));
    // Read after the session was passed in, so the result includes whatever that call changed.
    return m_pref->state();
}

DigitsMode DigitsController::build(state::Ref& ref)
{
    // adopt takes ownership of the preference, so it lives as long as the controller holds it.
    return adopt(std::make_unique<DigitsPreference>(*ref.read(languageStoreProvider)));
}

bool KeypadLatinController::build(state::Ref& ref)
{
    return adopt(std::make_unique<KeypadLatinPreference>(*ref.read(languageStoreProvider)));
}

bool HolidayIconsController::build(state::Ref& ref)
{
    return adopt(std::make_unique<HolidayIconsPreference>(*ref.read(languageStoreProvider)));
}

QString AppIconController::build(state::Ref& ref)
{
    // The callback keeps a bare pointer, so the container must outlive the preference. Each bump
    // changes the counter's value, which tells listeners of a pick separately from the icon id.
    state::Container* container = &ref.container();
    return adopt(std::make_unique<AppIconPreference>(*ref.read(languageStoreProvider),
        [container] { container->notifier(appIconPickedProvider).bump(); }));
}

qint64 RecentsSeenController::build(state::Ref& ref)
{
    // The callback shares ownership of the clock and asks it for the time on each call, so the
    // time is not fixed at build. Going through the provider lets another clock be put in its
    // place.
    const std::shared_ptr<state::Clock> clock = ref.read(state::clockProvider);
    return adopt(std::make_unique<RecentsSeenPreference>(
        *ref.read(languageStoreProvider), [clock] { return clock->now().toMSecsSinceEpoch(); }));
}

AnswerWith AnswerWithController::build(state::Ref& ref)
{
    return adopt(std::make_unique<AnswerWithPreference>(*ref.read(languageStoreProvider)));
}

CallLook CallLookController::build(state::Ref& ref)
{
    return adopt(std::make_unique<CallLookPreference>(*ref.read(languageStoreProvider)));
}

bool LiquidGlassController::build(state::Ref& ref)
{
    // The default enters only as this constructor argument, so its provider must hold the right
    // value by the time the controller is built.
    return adopt(std::make_unique<LiquidGlassPreference>(*ref.read(languageStoreProvider), ref.read(liquidGlassByDefaultProvider)));
}

bool GroupRepeatedCallsController::build(state::Ref& ref)
{
    return adopt(std::make_unique<GroupRepeatedCallsPreference>(*ref.read(languageStoreProvider)));
}

bool ContactsOnPhone::build(state::Ref& ref)
{
    return adopt(std::make_unique<ContactsOnPhonePreference>(*ref.read(languageStoreProvider)));
}

// The builds above can name providers defined down here, such as appIconPickedProvider, through
// the header's extern declarations.
const state::NotifierProvider<LanguageController> languageProvider("language");
const state::NotifierProvider<DigitsController> digitsProvider("digits");
const state::NotifierProvider<KeypadLatinController> keypadLatinProvider("keypadLatin");
const state::NotifierProvider<HolidayIconsController> holidayIconsProvider("holidayIcons");
const state::NotifierProvider<AppIconController> appIconProvider("appIcon");
const state::NotifierProvider<PickCounter> appIconPickedProvider("appIconPicked");
const state::NotifierProvider<RecentsSeenController> recentsSeenProvider("recentsSeen");
const state::NotifierProvider<AnswerWithController> answerWithProvider("answerWith");
const state::NotifierProvider<CallLookController> callLookProvider("callLook");
const state::NotifierProvider<LiquidGlassController> liquidGlassProvider("liquidGlass");
const state::NotifierProvider<GroupRepeatedCallsController> groupRepeatedCallsProvider("groupRepeatedCalls");
const state::NotifierProvider<ContactsOnPhone> contactsOnPhoneProvider("contactsOnPhone");

} // namespace kivo::l10n
