/*
 * Runs the preference providers in a container whose store, clock and session the test controls.
 * Reading or listening creates a controller, which shows its default at once and the stored value
 * after settle; changes made through its notifier end up in one shared file. Session snapshots
 * travel from the fake notifier through the replaced session provider to the language controller,
 * and flush comes between setting them and checking the result.
 */
#include "core/l10n/preference_providers.h"
#include "core/state/fake_clock.h"
#include "pref_fixture.h"

using namespace kivo::l10n;
using kivo::l10n::test::PrefFixture;
namespace st = kivo::state;

namespace {

// The session as a test drives it.
class FakeSession : public st::Notifier<SessionSnapshot> {
public:
    // Starts as not yet known, so the language gets nothing from the session until a test calls
    // set.
    SessionSnapshot build(st::Ref&) override { return {false, false, {}}; }
    void set(SessionSnapshot s) { setState(std::move(s)); }
};
const st::NotifierProvider<FakeSession> fakeSessionProvider("fakeSession");

class ProvidersTest : public PrefFixture {
protected:
    void SetUp() override
    {
        // The deleter does nothing because the store is a member of the fixture; a normal one
        // would delete it a second time.
        auto shared = std::shared_ptr<PreferenceStore>(&store, [](PreferenceStore*) {});
        container.overrideWith(languageStoreProvider, st::overrideValue(languageStoreProvider, shared));
        container.overrideWith(st::clockProvider,
            st::overrideValue(st::clockProvider, std::shared_ptr<st::Clock>(clock)));
        // Uses watch, not a single read, so that later snapshots set on the fake pass through to
        // the language.
        container.overrideWith(languageSessionProvider,
            std::make_shared<st::Provider<SessionSnapshot>>(
                "languageSession", [](st::Ref& ref) { return ref.watch(fakeSessionProvider); }));
    }

    std::shared_ptr<st::FakeClock> clock = std::make_shared<st::FakeClock>();
    // As a member of the derived class it is destroyed before the fixture's store, which its
    // shared pointer does not keep alive.
    st::Container container;
};

TEST_F(ProvidersTest, StartWithTheDefaultThenTakeTheStoredValue)
{
    writeRaw(R"({"digits":"dates","callLook":"ursaMajor","liquidGlass":false})");
    std::vector<DigitsMode> seen;
    // The last argument asks for the current value right away, which is why seen begins with all
    // before the stored dates arrives.
    auto sub = container.listen(digitsProvider, [&](const DigitsMode& m) { seen.push_back(m); }, true);
    EXPECT_EQ(container.read(callLookProvider), CallLook::kivo);
    EXPECT_TRUE(container.read(liquidGlassProvider));
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(seen, (std::vector<DigitsMode>{DigitsMode::all, DigitsMode::dates}));
    EXPECT_EQ(currentDigits, DigitsMode::dates);
    EXPECT_EQ(container.read(callLookProvider), CallLook::ursaMajor);
    EXPECT_FALSE(container.read(liquidGlassProvider));
    // First read here, after settle, so its controller has only just been created and shows the
    // fake clock's time from the start.
    EXPECT_EQ(container.read(recentsSeenProvider), clock->now().toMSecsSinceEpoch());
}

TEST_F(ProvidersTest, ControllersSaveThroughOneStore)
{
    container.read(holidayIconsProvider);
    container.read(appIconProvider);
    ASSERT_TRUE(settle(store));
    container.notifier(appIconProvider).set(QStringLiteral("nowruz"));
    // Picking the same icon again leaves the state as it is but still raises the pick count to 2.
    container.notifier(appIconProvider).set(QStringLiteral("nowruz"));
    container.notifier(holidayIconsProvider).set(false);
    // This controller is created by the call itself, so the value is set before its file read has
    // come back, and it still has to be saved.
    container.notifier(keypadLatinProvider).set(true);
    EXPECT_EQ(container.read(appIconPickedProvider), 2);
    EXPECT_EQ(container.read(appIconProvider), QStringLiteral("nowruz"));
    EXPECT_TRUE(currentKeypadLatin);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(fileBytes(), QByteArray(R"({"appIcon":"nowruz","holidayIcons":false,"keypadLatin":true})"));

    clock->advance(std::chrono::minutes(5));
    container.notifier(recentsSeenProvider).markSeen();
    EXPECT_EQ(container.read(recentsSeenProvider), clock->now().toMSecsSinceEpoch());
}

TEST_F(ProvidersTest, LanguageFollowsTheSessionUntilChosen)
{
    writeRaw(R"({"language":"fa","languageChosen":false})");
    std::vector<AppLanguage> seen;
    // Listens without asking for the current value, so the starting en is missing from seen and
    // the stored fa comes first.
    auto sub = container.listen(languageProvider, [&](const AppLanguage& l) { seen.push_back(l); });
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(container.read(languageProvider), AppLanguage::fa);

    container.notifier(fakeSessionProvider).set({true, true, QStringLiteral("en")});
    container.flush();
    EXPECT_EQ(container.read(languageProvider), AppLanguage::en);

    container.notifier(languageProvider).set(AppLanguage::fa);
    // After the pick, neither en again nor en following an empty language may move the state: seen
    // gains only the fa of the pick.
    container.notifier(fakeSessionProvider).set({true, true, QStringLiteral("en")});
    container.notifier(fakeSessionProvider).set({true, true, {}});
    container.notifier(fakeSessionProvider).set({true, true, QStringLiteral("en")});
    container.flush();
    EXPECT_EQ(container.read(languageProvider), AppLanguage::fa);
    EXPECT_TRUE(container.notifier(languageProvider).chosen());
    EXPECT_EQ(seen, (std::vector<AppLanguage>{AppLanguage::fa, AppLanguage::en, AppLanguage::fa}));
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(fileBytes(), QByteArray(R"({"language":"fa","languageChosen":true})"));
}

} // namespace
