// The Calls, Display, Connection and About pages' models against fakes of what they call:
// the media engine's devices, the host's channels, the sound players, the call engine's log.
#include "features/settings/about_page_model.h"
#include "features/settings/call_settings_devices.h"
#include "features/settings/call_settings_model.h"
#include "features/settings/connection_page_model.h"
#include "features/settings/display_settings_model.h"
#include "features/settings/updates_section.h"
#include "core/platform/device_hooks.h"
#include "core/platform/updater.h"

#include "core/audio/player_factory.h"
#include "core/audio/sound_providers.h"
#include "core/l10n/preference_providers.h"
#include "core/platform/host_channels.h"
#include "core/data/server_link.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "core/state/fake_clock.h"
#include "core/theme/system_accent.h"
#include "fake_host.h"
#include "fake_players.h"
#include "wait.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace st = kivo::state;
using namespace kivo::settings;
using kivo::platform::test::FakeHost;

namespace {

// The media engine as the test lists it; selections answer with `selectError`.
struct FakeDevices {
    // The functions from access() read these fields when they are called, so a test can change the
    // devices or the errors between two picks.
    QList<ListedDevice> devices;
    QString listError;
    // Empty means the selection worked.
    QString selectError;
    QStringList selected; // "kind id"

    // Both functions keep a pointer to this object, so it has to outlive whoever holds them. They
    // answer before they return, which lets the tests check a model right after it is built or a
    // device is picked.
    AudioDeviceAccess access()
    {
        AudioDeviceAccess a;
        a.list = [this](AudioDeviceAccess::Listed done) { done(devices, listError); };
        a.select = [this](const QString& kind, const QString& id, AudioDeviceAccess::Selected done) {
            // The request is noted before the answer, so a refused pick is in the list as well.
            selected << kind + QLatin1Char(' ') + id;
            done(selectError);
        };
        return a;
    }
};

// Lets a test publish any registration status; log lines are sent through the log signal it
// inherits.
class LoggingEngine : public kivo::sip::IdleSipService {
public:
    void status(kivo::sip::SipStatus s) { publish(s); }
};

// Gives the models a container whose clock, players, host, engine, devices, session and files are
// under the test's control. Models are built from that container, so two of them in one test share
// its state, as a page does when it is closed and opened again.
class AppSettingsTest : public ::testing::Test {
protected:
    // The overrides are in place before a test builds its first model. The folder is checked first
    // because the paths of the sounds, language and appearance files are built from it; each test
    // has its own, so no stored choice reaches another test.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        c.overrideWith(st::clockProvider, st::overrideValue(st::clockProvider, std::shared_ptr<st::Clock>(clock)));
        c.overrideWith(kivo::audio::playerFactoryProvider,
            st::overrideValue(kivo::audio::playerFactoryProvider, std::shared_ptr<kivo::audio::PlayerFactory>(players)));
        c.overrideWith(kivo::audio::soundsFileProvider, st::overrideValue(kivo::audio::soundsFileProvider,
            std::make_shared<st::JsonStore>(dir.filePath(QStringLiteral("sounds.json")))));
        c.overrideWith(kivo::l10n::languageStoreProvider, st::overrideValue(kivo::l10n::languageStoreProvider,
            std::make_shared<kivo::l10n::PreferenceStore>(dir.path(), QStringLiteral("language.json"))));
        c.overrideWith(kivo::platform::hostMessengerProvider, st::overrideValue(kivo::platform::hostMessengerProvider, host.app()));
        // This override is a function and not a fixed value: the access is made from the devices
        // member when the provider is read.
        c.overrideWith(audioDeviceAccessProvider, std::make_shared<st::Provider<AudioDeviceAccess>>(
            "devices", [this](st::Ref&) { return devices.access(); }));
        c.overrideWith(kivo::sip::sipServiceProvider, st::overrideValue(kivo::sip::sipServiceProvider,
            std::shared_ptr<kivo::sip::SipService>(engine)));
        // The session has settled and holds nobody.
        c.overrideWith(kivo::session::sessionProvider, st::overrideValue(kivo::session::sessionProvider,
            kivo::session::SessionState::data(std::nullopt)));
        c.overrideWith(kivo::theme::appearanceFileProvider, st::overrideValue(kivo::theme::appearanceFileProvider,
            dir.filePath(QStringLiteral("appearance.json"))));
    }

    QTemporaryDir dir;
    std::shared_ptr<st::FakeClock> clock = std::make_shared<st::FakeClock>();
    std::shared_ptr<kivo::audio::test::FakePlayers> players = std::make_shared<kivo::audio::test::FakePlayers>();
    std::shared_ptr<LoggingEngine> engine = std::make_shared<LoggingEngine>();
    FakeDevices devices;
    FakeHost host;
    // Declared last and so destroyed first, while the folder, the devices and the host that its
    // providers use still exist.
    st::Container c;
};

// Builds the value and label maps in the form the models hand to QML, so that whole lists can be
// compared, order included.
QVariantList options(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QVariantList out;
    for (const auto& [value, label] : pairs)
        out << QVariantMap{{QStringLiteral("value"), QString::fromLatin1(value)}, {QStringLiteral("label"), QString::fromLatin1(label)}};
    return out;
}

} // namespace

TEST_F(AppSettingsTest, DevicesAreListedOnceAndPicksGoToTheEngineOrAreForgotten)
{
    // The entry with the id default repeats the label of b1. The model leaves it out of the
    // options, which is why Built-in appears once.
    devices.devices = {{"default", "audioinput", "Built-in"}, {"b1", "audioinput", "Built-in"}, {"u1", "audioinput", "USB"},
        {"s1", "audiooutput", "Speakers"}};
    CallSettingsModel model(&c);
    EXPECT_EQ(model.microphoneOptions(), options({{"b1", "Built-in"}, {"u1", "USB"}}));
    EXPECT_EQ(model.speakerOptions(), options({{"s1", "Speakers"}}));
    // An invalid QVariant stands for the system default, here and when it is passed to pickDevice.
    EXPECT_FALSE(model.microphone().isValid());

    model.pickDevice(QStringLiteral("audioinput"), QStringLiteral("u1"));
    EXPECT_EQ(model.microphone(), QVariant(QStringLiteral("u1")));
    // System default: the engine's own default entry where it lists one...
    model.pickDevice(QStringLiteral("audioinput"), QVariant());
    EXPECT_FALSE(model.microphone().isValid());
    // ...and without one the choice is forgotten without a word to the engine.
    model.pickDevice(QStringLiteral("audiooutput"), QStringLiteral("s1"));
    model.pickDevice(QStringLiteral("audiooutput"), QVariant());
    EXPECT_FALSE(model.speaker().isValid());
    // Four picks lead to three requests: the microphone has a default entry to select, the
    // speakers have none, so their return to the default is not sent.
    EXPECT_EQ(devices.selected, (QStringList{"audioinput u1", "audioinput default", "audiooutput s1"}));

    // The choices outlive the page for the rest of the run.
    CallSettingsModel reopened(&c);
    EXPECT_FALSE(reopened.microphone().isValid());
    reopened.pickDevice(QStringLiteral("audioinput"), QStringLiteral("b1"));
    // A third model on the same container sees what the second one picked, so the choice is kept
    // outside the models.
    EXPECT_EQ(CallSettingsModel(&c).microphone(), QVariant(QStringLiteral("b1")));
    EXPECT_EQ(model.deviceError(), QString());
}

TEST_F(AppSettingsTest, DeviceFailuresShowTheErrorRowAndKeepTheChoice)
{
    devices.listError = QStringLiteral("no device monitor");
    CallSettingsModel failedList(&c);
    // The reason given by the engine is put in brackets inside the page's own sentence.
    EXPECT_EQ(failedList.deviceError(), QStringLiteral("Could not list audio devices (no device monitor)."));
    EXPECT_TRUE(failedList.microphoneOptions().isEmpty());
    EXPECT_TRUE(failedList.speakerOptions().isEmpty());

    // The error has to be cleared before the next model is built, since a model lists the devices
    // as it is created.
    devices.listError.clear();
    devices.devices = {{"m1", "audioinput", "Mic"}, {"m2", "audioinput", "Headset"}};
    CallSettingsModel model(&c);
    // This pick succeeds, so that there is a choice to keep when the next one is refused.
    model.pickDevice(QStringLiteral("audioinput"), QStringLiteral("m1"));
    devices.selectError = QStringLiteral("device busy");
    model.pickDevice(QStringLiteral("audioinput"), QStringLiteral("m2"));
    EXPECT_EQ(model.deviceError(), QStringLiteral("Could not switch device (device busy)."));
    // The refused device was requested, but the row stays on the one in use.
    EXPECT_EQ(model.microphone(), QVariant(QStringLiteral("m1")));
}

TEST_F(AppSettingsTest, SoundPicksAreStoredAndHeard)
{
    CallSettingsModel model(&c);
    players->take();
    struct Case {
        const char* keypad;
        QStringList cues;
    };
    // Picking a keypad sound plays a sample of it at once: the 5 key for tones, the tap for tap,
    // nothing for off.
    const QList<Case> cases{{"off", {}}, {"tones", {"kivo_key_5"}}, {"tap", {"kivo_key_tap"}}};
    for (const Case& k : cases) {
        model.pickKeypad(QString::fromLatin1(k.keypad));
        EXPECT_EQ(model.keypad(), QString::fromLatin1(k.keypad));
        // Each row expects its own cue alone, so the list has to be empty again after every read.
        EXPECT_EQ(players->takeCues(), k.cues) << k.keypad;
    }

    model.pickRingtone(QStringLiteral("bright"));
    EXPECT_EQ(model.ringtone(), QStringLiteral("bright"));
    // Picking a ringtone starts its preview without a further call.
    EXPECT_TRUE(players->last->playing);
    EXPECT_TRUE(players->last->shortSource.contains(QLatin1String("kivo_ringtone_bright"))) << players->last->shortSource.toStdString();
    // Leaving the page stops the preview.
    model.stopPreview();
    EXPECT_FALSE(players->last->playing);

    model.setInCall(false);
    EXPECT_FALSE(model.inCall());
    // The switch is read back from the shared sound settings too, not just from the model that set
    // it.
    EXPECT_FALSE(c.read(kivo::audio::soundSettingsProvider).inCall);
    model.pickCallLook(QStringLiteral("aurora"));
    EXPECT_EQ(model.callLook(), QStringLiteral("aurora"));
    model.setGroupRepeated(false);
    EXPECT_FALSE(model.groupRepeated());
    model.setGroupRepeated(true);
    EXPECT_TRUE(model.groupRepeated());
}

TEST_F(AppSettingsTest, PhoneLinksRowFollowsTheHostAndChecksAgainOnRequest)
{
    const QString channel = QStringLiteral("kivo/links");
    // The host's answer captures this variable by reference, so changing it later changes what the
    // next check is told.
    bool isDefault = false;
    host.answer(channel, QStringLiteral("isDefault"), [&](const QVariant&) { return isDefault; });
    host.answer(channel, QStringLiteral("makeDefault"), [&](const QVariant&) { return QVariant(); });
    CallSettingsModel model(&c);
    EXPECT_FALSE(model.phoneLinksButton()); // before the host has answered
    KIVO_WAIT_FOR(model.phoneLinksButton());
    EXPECT_EQ(model.phoneLinksValue(), QString());

    // A host that does not answer counts as no.
    model.makeDefault();
    // The model is busy from the call itself until the host's reply has been handled.
    EXPECT_TRUE(model.busy());
    KIVO_WAIT_FOR(!model.busy());
    EXPECT_TRUE(model.phoneLinksButton());

    // Made the handler in the desktop's own settings: the next check (the app came back) shows it.
    isDefault = true;
    // Changing the variable tells the model nothing; it learns of it by asking again.
    model.checkDefault();
    KIVO_WAIT_EQ(model.phoneLinksValue(), QStringLiteral("Kivo"));
    EXPECT_FALSE(model.phoneLinksButton());
}

TEST_F(AppSettingsTest, DisplayRowsFollowTheLanguageAndDigits)
{
    DisplaySettingsModel model(&c);
    EXPECT_EQ(model.language(), QStringLiteral("en"));
    EXPECT_FALSE(model.showsDigits());
    model.pickLanguage(QStringLiteral("fa"));
    // The new language reaches the model through the event loop, so the test waits for it before
    // it reads the rows that depend on it.
    KIVO_WAIT_EQ(model.language(), QStringLiteral("fa"));
    EXPECT_TRUE(model.showsDigits());
    // The digits chosen at first are left open; what is checked is the tie between the two rows,
    // as the Latin keypad row shows for all and not for dates.
    EXPECT_EQ(model.showsKeypadLatin(), model.digits() == QStringLiteral("all"));
    model.pickDigits(QStringLiteral("dates"));
    KIVO_WAIT_EQ(model.digits(), QStringLiteral("dates"));
    EXPECT_FALSE(model.showsKeypadLatin());
    model.pickDigits(QStringLiteral("all"));
    KIVO_WAIT_FOR(model.showsKeypadLatin());
    model.pickLanguage(QStringLiteral("en"));
    KIVO_WAIT_FOR(!model.showsDigits());
    model.pickLanguage(QStringLiteral("xx")); // not a language: nothing changes
    EXPECT_EQ(model.language(), QStringLiteral("en"));
    // The language is global and outlives the container, so it is put back for the tests that
    // follow.
    kivo::l10n::setCurrentLanguage(kivo::l10n::AppLanguage::en);
}

TEST_F(AppSettingsTest, AppIconAndHolidaySubtitle)
{
    // Nowruz.
    clock->advance(std::chrono::milliseconds(clock->now().msecsTo(QDateTime(QDate(2027, 3, 21), QTime(12, 0)))));
    // Built after the clock has moved, so the model sees the holiday from its start.
    DisplaySettingsModel model(&c);
    EXPECT_EQ(model.iconChoices().size(), 8);
    model.setHolidayIcons(true);
    EXPECT_EQ(model.holidaySubtitle(), QStringLiteral("A holiday icon is showing. Your own icon comes back when the holiday ends."));
    // The day is the same; with the switch off the text explains the option instead of naming an
    // icon in use.
    model.setHolidayIcons(false);
    EXPECT_EQ(model.holidaySubtitle(), QStringLiteral("A special icon for Nowruz, Yalda, Mehregan and Eid, then back to yours."));

    model.pickAppIcon(QStringLiteral("gold"));
    EXPECT_EQ(model.appIcon(), QStringLiteral("gold"));
    EXPECT_EQ(model.appIconLabel(), QStringLiteral("Gold"));
    // The picture's address is built from the id of the icon, not from its label.
    EXPECT_EQ(model.appIconPicture(), QStringLiteral("qrc:/assets/app_icons/gold.png"));
    model.pickAppIcon(QStringLiteral("gold")); // the chosen one again: still chosen
    EXPECT_EQ(model.appIcon(), QStringLiteral("gold"));
}

TEST_F(AppSettingsTest, ConnectionPageFollowsTheStatusAndTheLog)
{
    ConnectionPageModel model(&c);
    // Until the engine has published anything the page reads Offline, without an error.
    EXPECT_EQ(model.status(), QStringLiteral("Offline"));
    EXPECT_EQ(model.statusError(), QString());
    EXPECT_EQ(model.logCount(), QStringLiteral("0 events"));

    kivo::sip::SipStatus failed;
    failed.registration = kivo::sip::RegistrationStatus::failed;
    failed.error = QStringLiteral("401 Unauthorized");
    engine->status(failed);
    KIVO_WAIT_EQ(model.status(), QStringLiteral("Not connected"));
    EXPECT_EQ(model.statusError(), QStringLiteral("401 Unauthorized"));

    // Registered lines, but the Kivo server does not answer: the row says so, and why.
    kivo::sip::SipStatus registered;
    registered.registration = kivo::sip::RegistrationStatus::registered;
    engine->status(registered);
    KIVO_WAIT_EQ(model.status(), QStringLiteral("Connected"));
    const QString refused = QStringLiteral("Could not reach https://pbx.example.com (Connection refused).");
    // The row joins two sources, the engine's registration and the link to the Kivo server.
    // Failure of the link outweighs registered lines, and its reason takes the place of the
    // engine's error.
    c.notifier(kivo::data::serverLinkProvider).reached(false, refused);
    KIVO_WAIT_EQ(model.status(), QStringLiteral("Not connected"));
    EXPECT_EQ(model.statusError(), refused);
    // The link alone brings Connected back; the engine publishes nothing new in between.
    c.notifier(kivo::data::serverLinkProvider).reached(true, {});
    KIVO_WAIT_EQ(model.status(), QStringLiteral("Connected"));

    for (int i = 0; i < 201; ++i)
        Q_EMIT engine->log(QStringLiteral("line %1").arg(i));
    KIVO_WAIT_EQ(model.logCount(), QStringLiteral("200 events"));
    // Only the end of the entry is compared, which leaves open what the log puts in front of the
    // text.
    EXPECT_TRUE(model.log().first().endsWith(QLatin1String("line 1")));
    EXPECT_TRUE(model.log().last().endsWith(QLatin1String("line 200")));
}

TEST_F(AppSettingsTest, OpenAtLoginShowsThePickThenTheHostsAnswer)
{
    const QString channel = QStringLiteral("kivo/login_item");
    host.answer(channel, QStringLiteral("isEnabled"), [](const QVariant&) { return false; });
    // The desktop refuses: the entry stays off.
    host.answer(channel, QStringLiteral("set"), [](const QVariant&) { return false; });
    host.answer(channel, QStringLiteral("version"), [](const QVariant&) { return QStringLiteral("1.4.0 (140)"); });
    AboutPageModel model(&c);
    // The answers set above arrive through the event loop, so right after construction nothing is
    // known yet.
    EXPECT_FALSE(model.loginKnown()); // no Startup section until the host has answered
    EXPECT_EQ(model.version(), QString());
    KIVO_WAIT_FOR(model.loginKnown());
    KIVO_WAIT_EQ(model.version(), QStringLiteral("1.4.0 (140)"));
    EXPECT_FALSE(model.openAtLogin());

    model.setOpenAtLogin(true);
    // The switch moves at once, before the reply; the host's false then takes it back.
    EXPECT_TRUE(model.openAtLogin());
    KIVO_WAIT_FOR(!model.openAtLogin());
    // Proves that the host was asked to turn the entry on and that the switch did not just fall
    // back by itself.
    ASSERT_EQ(host.callsOf(channel).last().argument, QVariant(true));
}

TEST_F(AppSettingsTest, AboutWithAHostThatDoesNotAnswerShowsOffAndNoVersion)
{
    AboutPageModel model(&c);
    // No answers are set for this host, yet the question still counts as settled, so the page does
    // not wait for ever.
    KIVO_WAIT_FOR(model.loginKnown());
    EXPECT_FALSE(model.openAtLogin());
    EXPECT_EQ(model.version(), QString());
}

TEST_F(AppSettingsTest, WithoutAnUpdateFeedAboutSaysWhatBringsTheUpdates)
{
    const QString plain = QStringLiteral("Kivo is updated by the software it was installed with.");
    // The updater is replaced before the model is built; nullopt means that there is no feed.
    c.overrideWith(kivo::platform::updaterProvider, st::overrideValue(kivo::platform::updaterProvider,
        std::shared_ptr<kivo::platform::Updater>(std::make_shared<kivo::platform::FeedUpdater>(std::nullopt, clock))));
    AboutPageModel model(&c);
    EXPECT_EQ(model.updatesText(), plain) << "no daily check without a feed";
    // The spy has to be connected before the check starts, or it could miss the signal that
    // carries the text.
    QSignalSpy checked(&model, &AboutPageModel::checked);
    model.checkForUpdates();
    KIVO_WAIT_EQ(checked.size(), 1);
    EXPECT_EQ(checked[0][0].toString(), plain);

    // A container of its own, with just the updater replaced, as the text needs nothing else here.
    st::Container withFeed;
    withFeed.overrideWith(kivo::platform::updaterProvider, st::overrideValue(kivo::platform::updaterProvider,
        std::shared_ptr<kivo::platform::Updater>(std::make_shared<kivo::platform::FeedUpdater>(
            QUrl(QStringLiteral("https://updates.example.com/kivo.json")), clock))));
    EXPECT_EQ(AboutPageModel(&withFeed).updatesText(), QStringLiteral("Kivo checks for updates once a day."));
}

TEST_F(AppSettingsTest, TheRequiredUpdateOfferEndsOnceTheCheckHasSettled)
{
    using Check = std::optional<kivo::platform::UpdateCheck>;
    // Holds the resolver of the pending check, so that the test decides when it settles and with
    // what.
    std::optional<st::Resolver<Check>> answer;
    c.overrideWith(kivo::platform::appUpdateProvider, std::make_shared<st::AsyncProvider<Check>>(
        "appUpdate", [&](st::Ref&, st::Resolver<Check> done) { answer = done; }));
    int ended = 0;
    offerRequiredUpdate(c, [&] { ++ended; });
    // The offer has to start the check by itself; without that there would be no resolver to call
    // below.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(ended, 0); // still waiting for the check
    (*answer)(kivo::platform::UpdateCheck{QStringLiteral("2.0.0"), QStringLiteral("https://example.com")});
    // A settled value reaches its listeners on flush, so the count is read after it.
    c.flush();
    EXPECT_EQ(ended, 1);
    // Once only, also when the check runs again.
    c.invalidate(kivo::platform::appUpdateProvider);
    c.flush();
    (*answer)(std::nullopt);
    c.flush();
    EXPECT_EQ(ended, 1);

    // A settled check ends the offer at once.
    offerRequiredUpdate(c, [&] { ++ended; });
    // No flush comes in between: with the result already there, the callback runs inside the call.
    EXPECT_EQ(ended, 2);
}
