// The rules of the Calls, Display and Connection pages as tables.
#include "core/api/kivo_api.h"
#include "features/settings/call_settings.h"
#include "features/settings/connection_page.h"
#include "features/settings/display_settings.h"

#include <gtest/gtest.h>

using namespace kivo::settings;
using namespace Qt::Literals::StringLiterals;
using kivo::l10n::AppLanguage;
using kivo::l10n::DigitsMode;
using kivo::sip::RegistrationStatus;
using kivo::sip::SipStatus;

namespace {

// Feeds hand-made values to the pages' rule functions and compares what comes back, with no
// window, server or audio device involved. Most tests walk a table: a row holds the input and the
// expected result, and its name or input is streamed into the message so a failure points at its
// row. values() reduces a choice list to its ids, so those checks fix ids and order but not
// labels. The helpers hold no state, so the tests can run in any order.
QStringList values(const QList<Choice>& choices)
{
    QStringList out;
    for (const Choice& c : choices)
        out << c.value;
    return out;
}

// The kind is fixed here and must match the string the tests pass to deviceOptions and
// deviceTarget, which pick devices by it. The label is read as UTF-8, so it may hold any script,
// while the id is read as Latin-1.
ListedDevice in(const char* id, const char* label) { return {QString::fromLatin1(id), QStringLiteral("audioinput"), QString::fromUtf8(label)}; }
ListedDevice out(const char* id, const char* label) { return {QString::fromLatin1(id), QStringLiteral("audiooutput"), QString::fromUtf8(label)}; }

} // namespace

// The comparison is exact and ordered: adding, dropping or moving a choice fails here, a changed
// label does not.
TEST(CallSettingsRules, OffersTheDesktopsRingtonesKeypadModesAndLooksInOrder)
{
    EXPECT_EQ(values(ringtoneChoices()), (QStringList{"kivo", "soft", "bright"}));
    EXPECT_EQ(values(keypadChoices()), (QStringList{"tap", "tones", "off"}));
    EXPECT_EQ(values(callLookChoices()), (QStringList{"kivo", "ursaMajor", "aurora", "gradient", "black"}));
}

TEST(CallSettingsRules, DeviceOptions)
{
    struct Case {
        const char* name;
        QList<ListedDevice> devices;
        QList<Choice> inputs;
    };
    // Two rules meet in these rows. The entry with id "default" is skipped, and of devices with
    // the same label the first one stays: Mic m1, USB u1, Mic m2 gives m1 and u1. The skipped
    // entry must not count as having used its label, or b1 "Built-in" would vanish behind the
    // default "Built-in" and the user could not pick it.
    const QList<Case> cases{
        {"no devices at all", {}, {}},
        {"only outputs", {out("default", "Speakers"), out("s1", "Speakers")}, {}},
        {"one option per label, in first-seen order",
         {in("m1", "Mic"), in("u1", "USB"), in("m2", "Mic")},
         {{"m1", "Mic"}, {"u1", "USB"}}},
        {"the engine's default entry is left to the row's System default",
         {in("default", "Default"), in("u1", "USB")},
         {{"u1", "USB"}}},
        {"a device labelled like the default entry still has its option",
         {in("default", "Built-in"), in("b1", "Built-in"), in("u1", "USB")},
         {{"b1", "Built-in"}, {"u1", "USB"}}},
        {"one option per label after the default",
         {in("default", "Built-in"), in("b1", "Built-in"), in("b2", "Built-in")},
         {{"b1", "Built-in"}}},
        {"a device without a label goes by its id",
         {in("hw:1", ""), in("hw:2", "")},
         {{"hw:1", "hw:1"}, {"hw:2", "hw:2"}}},
    };
    // The kind is the same for the whole table, so the outputs-only row shows that other kinds are
    // filtered out. Whole choices are compared, so the label counts too, including the id standing
    // in for an empty one.
    for (const Case& c : cases)
        EXPECT_EQ(deviceOptions(c.devices, QStringLiteral("audioinput")), c.inputs) << c.name;
}

TEST(CallSettingsRules, DeviceTarget)
{
    // Only the inputs list a default here. One list therefore serves both outcomes of an empty
    // pick: "audioinput" finds "default", "audiooutput" has just s1 and finds none.
    const QList<ListedDevice> withDefault{in("default", "Built-in"), in("b1", "Built-in"), out("s1", "Speakers")};
    struct Case {
        const char* name;
        QString kind;
        // An empty pick means the row's System default. An empty target means there is no device
        // to name, so the stored choice is to be forgotten.
        std::optional<QString> picked;
        std::optional<QString> target;
    };
    const QList<Case> cases{
        {"a device goes to itself", "audioinput", QStringLiteral("b1"), QStringLiteral("b1")},
        {"system default names the listed default", "audioinput", std::nullopt, QStringLiteral("default")},
        {"system default without a listed default forgets", "audiooutput", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deviceTarget(withDefault, c.kind, c.picked), c.target) << c.name;
    // With nothing listed at all, the system default also ends in no target rather than in an
    // invented "default" id.
    EXPECT_EQ(deviceTarget({}, QStringLiteral("audioinput"), std::nullopt), std::nullopt);
}

TEST(CallSettingsRules, ErrorTexts)
{
    // The reason goes in unchanged, inside the brackets and before the full stop.
    EXPECT_EQ(deviceListError(QStringLiteral("no monitor")), QStringLiteral("Could not list audio devices (no monitor)."));
    EXPECT_EQ(deviceSwitchError(QStringLiteral("gone")), QStringLiteral("Could not switch device (gone)."));
}

TEST(CallSettingsRules, PhoneLinksRow)
{
    // Shared by two rows because the subtitle does not change when the host answers no. Only the
    // last field tells the two apart, and it is true only for a known no.
    const QString notYet = QStringLiteral("Call phone numbers you click on websites and in other apps from Kivo.");
    struct Case {
        const char* name;
        // Three states: empty until the host has answered, then yes or no. Treating empty as no
        // would set the row's last field too early.
        std::optional<bool> isDefault;
        PhoneLinksRow row;
    };
    const QList<Case> cases{
        {"before the host answers", std::nullopt, {QString(), notYet, false}},
        {"not the handler", false, {QString(), notYet, true}},
        {"the handler", true,
         {QStringLiteral("Kivo"), QStringLiteral("Phone numbers you click on websites and in other apps call from Kivo."), false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(phoneLinksRow(c.isDefault), c.row) << c.name;
}

TEST(DisplaySettingsRules, LanguageSectionRows)
{
    struct Case {
        AppLanguage language;
        DigitsMode digits;
        bool digitsRow;
        bool keypadRow;
    };
    // The digits row depends on the language alone. The keypad row needs both Persian and the mode
    // that turns all digits: fa with all shows it, fa with prose does not, and en with all does
    // not either, so the language has to be checked as well as the mode.
    const QList<Case> cases{
        {AppLanguage::en, DigitsMode::all, false, false},
        {AppLanguage::en, DigitsMode::dates, false, false},
        {AppLanguage::fa, DigitsMode::all, true, true},
        {AppLanguage::fa, DigitsMode::prose, true, false},
        {AppLanguage::fa, DigitsMode::dates, true, false},
        {AppLanguage::fa, DigitsMode::latin, true, false},
    };
    for (const Case& c : cases) {
        // Two expectations use this label, so it is built once. It becomes a std::string when
        // streamed, as the test message takes no QString.
        const QString name = kivo::l10n::code(c.language) + QLatin1Char(' ') + kivo::l10n::name(c.digits);
        EXPECT_EQ(showsDigitsRow(c.language), c.digitsRow) << name.toStdString();
        EXPECT_EQ(showsKeypadLatinRow(c.language, c.digits), c.keypadRow) << name.toStdString();
    }
    EXPECT_EQ(values(languageChoices()), (QStringList{"en", "fa"}));
    EXPECT_EQ(values(digitsChoices()), (QStringList{"all", "prose", "dates", "latin"}));
}

TEST(DisplaySettingsRules, HolidaySubtitleNamesTheShownHolidayOnlyWhileTheIconsAreOn)
{
    const QString showing = QStringLiteral("A holiday icon is showing. Your own icon comes back when the holiday ends.");
    const QString general = QStringLiteral("A special icon for Nowruz, Yalda, Mehregan and Eid, then back to yours.");
    // The four calls cover both flags in full. The showing text needs the icons on and a holiday
    // now; a holiday with the icons off still gets the general text.
    EXPECT_EQ(holidayIconsSubtitle(true, true), showing);
    EXPECT_EQ(holidayIconsSubtitle(true, false), general);
    EXPECT_EQ(holidayIconsSubtitle(false, true), general);
    EXPECT_EQ(holidayIconsSubtitle(false, false), general);
}

// Only where the window draws in software is there something to say about glass: why the look
// is plain, or that glass turned on there shows once Kivo starts on the GL path.
TEST(DisplaySettingsRules, TheGlassNoteSpeaksOnlyUnderTheSoftwareRenderer)
{
    // The first argument says whether drawing is in software, the second whether glass is on. With
    // the first false the note is empty whatever the second says.
    EXPECT_EQ(glassNote(false, true), QString());
    EXPECT_EQ(glassNote(false, false), QString());
    // Only a telling part of the wording is compared here, so the rest of the sentence can be
    // edited without breaking the test.
    EXPECT_TRUE(glassNote(true, false).contains(QStringLiteral("plain look")));
    EXPECT_TRUE(glassNote(true, true).startsWith(QStringLiteral("Glass shows from Kivo's next start.")));
}

TEST(DisplaySettingsRules, IconGrid)
{
    struct Case {
        double width;
        IconGrid grid;
    };
    // A cell needs 84 and a gap 8, so the count is (width + 8) / 92 rounded down and then held
    // between three and six. The extra 8 makes up for the last cell having no gap after it. 448
    // gives 456 / 92 = 4.96, still four; 452 gives exactly five. The cells then share what the
    // gaps leave: 452 - 4 * 8 = 420, so 84 for each of the five.
    const QList<Case> cases{
        {200, {3, (200 - 16) / 3.0}},   // narrower than three cells: still three, narrower
        {276, {3, (276 - 16) / 3.0}},   // (276 + 8) / 92 = 3.09
        {360, {4, (360 - 24) / 4.0}},   // exactly four
        {448, {4, (448 - 24) / 4.0}},
        {452, {5, (452 - 32) / 5.0}},
        {1000, {6, (1000 - 40) / 6.0}}, // room for ten: kept at six
    };
    for (const Case& c : cases)
        EXPECT_EQ(iconGrid(c.width), c.grid) << c.width;
}

TEST(ConnectionPageRules, StatusRow)
{
    struct Case {
        const char* name;
        SipStatus status;
        QString value;
        QString subtitle;
    };
    SipStatus failed;
    failed.registration = RegistrationStatus::failed;
    failed.error = QStringLiteral("403 Forbidden");
    // The error is left in place while the line is registered. It shows that the subtitle must
    // follow the registration state and not merely whether an error text is present.
    SipStatus registeredWithError;
    registeredWithError.registration = RegistrationStatus::registered;
    registeredWithError.error = QStringLiteral("an old error");
    SipStatus registering;
    registering.registration = RegistrationStatus::registering;
    // A default SipStatus stands for the time before any news and has to read as offline, with no
    // subtitle.
    const QList<Case> cases{
        {"no status yet", SipStatus{}, QStringLiteral("Offline"), QString()},
        {"registering", registering, QStringLiteral("Connecting…"), QString()},
        {"failed with the reason", failed, QStringLiteral("Not connected"), QStringLiteral("403 Forbidden")},
        {"registered hides an earlier error", registeredWithError, QStringLiteral("Connected"), QString()},
    };
    for (const Case& c : cases) {
        // The value needs the registration state alone, while the subtitle takes the whole status
        // because it also needs the error text.
        EXPECT_EQ(registrationText(c.status.registration), c.value) << c.name;
        EXPECT_EQ(registrationSubtitle(c.status), c.subtitle) << c.name;
    }
}

TEST(ConnectionPageRules, AServerThatCannotBeReachedOutranksRegisteredLines)
{
    SipStatus registered;
    registered.registration = RegistrationStatus::registered;
    const QString unreachable = QStringLiteral("Could not reach https://pbx.example.com (Connection refused).");
    // An empty second argument means the server is reachable, so the row follows the registration
    // alone.
    EXPECT_EQ(statusRow(registered, {}), (StatusRow{QStringLiteral("Connected"), QString()}));
    EXPECT_EQ(statusRow(registered, {false, unreachable}), (StatusRow{QStringLiteral("Not connected"), unreachable}));
    // An unreachable server also outranks the offline default: the value becomes "Not connected",
    // and its message takes the subtitle.
    EXPECT_EQ(statusRow(SipStatus{}, {false, unreachable}), (StatusRow{QStringLiteral("Not connected"), unreachable}));
}

TEST(ConnectionPageRules, TheServerAsTheUserTypesIt)
{
    // What the row shows, typed on the connect screen, reaches the same server.
    struct Case {
        QString address;
        QString shown;
    };
    // An https address loses its scheme, its path and the port 443, since typing the bare host
    // implies them; 8443 has to stay. An http address keeps its scheme, or the typed text would
    // lead to https. Text that does not parse as an address shows nothing.
    const QList<Case> cases{
        {QStringLiteral("https://pbx.example.com"), QStringLiteral("pbx.example.com")},
        {QStringLiteral("https://pbx.example.com:443"), QStringLiteral("pbx.example.com")},
        {QStringLiteral("https://pbx.example.com:8443/api"), QStringLiteral("pbx.example.com:8443")},
        {QStringLiteral("http://127.0.0.1:39073"), QStringLiteral("http://127.0.0.1:39073")},
        {QStringLiteral("http://localhost"), QStringLiteral("http://localhost")},
        {QStringLiteral("http://[::1]:8080"), QStringLiteral("http://[::1]:8080")},
        {QStringLiteral("pbx.example.com"), QStringLiteral("pbx.example.com")},
        {QStringLiteral("wss://sip.example.com:7443/ws"), QStringLiteral("sip.example.com:7443")},
        {QStringLiteral("not a uri at all"), QString()},
        {QStringLiteral("https://bad host/"), QString()},
        {QString(), QString()},
    };
    // Scheme, host and port of what the connect screen makes of a typed address.
    auto reached = [](const QString& typed) {
        const QUrl url(kivo::api::KivoApi::normalizeServer(typed));
        return url.scheme() + u' ' + url.host() + u' ' + QString::number(url.port(url.scheme() == u"https"_s ? 443 : 80));
    };
    for (const Case& c : cases) {
        const QString shown = typedServerAddress(c.address);
        EXPECT_EQ(shown, c.shown) << c.address.toStdString();
        // An empty result leaves nothing to type, and the wss row has lost its scheme on display,
        // so neither can make the round trip.
        if (!shown.isEmpty() && !c.address.startsWith(u"wss"_s))
            EXPECT_EQ(reached(shown), reached(c.address)) << c.address.toStdString();
    }
}

TEST(ConnectionPageRules, LogCount)
{
    // Zero takes the plural as well.
    EXPECT_EQ(logCountText(0), QStringLiteral("0 events"));
    EXPECT_EQ(logCountText(200), QStringLiteral("200 events"));
}
