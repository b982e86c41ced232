/*
 * Covers the preferences other than language: what each makes of the stored bytes and what each
 * writes when it is set. A preference starts with its default, reads the file in the background
 * from its creation and takes the stored value by the time settle returns, unless it was set in
 * the meantime. The table test loads ten of them from one file; the Setting tests follow saves,
 * picks and times one by one. Digits and keypad also copy their state into globals.
 */
#include "core/l10n/preferences.h"
#include "pref_fixture.h"

using namespace kivo::l10n;
using kivo::l10n::test::PrefFixture;

namespace {

// What each preference makes of a stored value once the file has been read.
struct LoadCase {
    const char* name;
    // A null array means that no file is written at all, which is a different case from a file
    // without content.
    QByteArray file;
    // From here on the fields are expected states. Their defaults are what a preference shows with
    // nothing usable stored, so a row whose values should all fall back gives only a name and a
    // file.
    DigitsMode digits = DigitsMode::all;
    bool keypadLatin = false;
    bool holidayIcons = true;
    QString appIcon = QStringLiteral("default");
    std::optional<qint64> recentsSeenAt = std::nullopt; // nothing: the time of loading
    AnswerWith answerWith = AnswerWith::buttons;
    CallLook callLook = CallLook::kivo;
    bool liquidGlass = true;
    bool groupRepeatedCalls = true;
    bool contactsOnPhone = false;
};
// Lets a failing row be reported by its name instead of a dump of its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class Loading : public PrefFixture, public ::testing::WithParamInterface<LoadCase> {};

constexpr qint64 loadTime = 1700000000000;

TEST_P(Loading, StoredValuesCountByTheirRules)
{
    const LoadCase& c = GetParam();
    if (!c.file.isNull())
        writeRaw(c.file);
    // All ten are created before the first wait, so their reads are pending on the same store
    // together and one settle covers them.
    DigitsPreference digits(store);
    KeypadLatinPreference keypad(store);
    HolidayIconsPreference holiday(store);
    AppIconPreference icon(store, {});
    RecentsSeenPreference seen(store, [] { return loadTime; });
    AnswerWithPreference answer(store);
    CallLookPreference look(store);
    LiquidGlassPreference glass(store);
    GroupRepeatedCallsPreference group(store);
    ContactsOnPhonePreference contacts(store);
    ASSERT_TRUE(settle(store));

    EXPECT_EQ(digits.state(), c.digits);
    EXPECT_EQ(currentDigits, c.digits);
    EXPECT_EQ(keypad.state(), c.keypadLatin);
    EXPECT_EQ(currentKeypadLatin, c.keypadLatin);
    EXPECT_EQ(holiday.state(), c.holidayIcons);
    EXPECT_EQ(icon.state(), c.appIcon);
    // A row without a time expects the fixed clock's value, 1700000000000.
    EXPECT_EQ(seen.state(), c.recentsSeenAt.value_or(loadTime));
    EXPECT_EQ(answer.state(), c.answerWith);
    EXPECT_EQ(look.state(), c.callLook);
    EXPECT_EQ(glass.state(), c.liquidGlass);
    EXPECT_EQ(group.state(), c.groupRepeatedCalls);
    EXPECT_EQ(contacts.state(), c.contactsOnPhone);
    EXPECT_TRUE(digits.isLoaded());
}

// Names must match exactly, so Slider with a capital falls back to buttons. Booleans count only as
// real JSON booleans: the text "false" leaves holidayIcons true, and 1 leaves contactsOnPhone
// false. A seen time must be a whole number: 123 is taken, while 1.5 and a number in quotes give
// the loading time. The icon is the loose one, as 42 becomes the text "42".
INSTANTIATE_TEST_SUITE_P(Table, Loading,
    ::testing::Values(LoadCase{"no_file", QByteArray()}, LoadCase{"garbage", "{{"},
        LoadCase{"stored_values",
            R"({"digits":"prose","keypadLatin":true,"holidayIcons":false,"appIcon":"girih","recentsSeenAt":123,)"
            R"("answerWith":"slider","callLook":"aurora","liquidGlass":false,"groupRepeatedCalls":false,"contactsOnPhone":true})",
            DigitsMode::prose, true, false, QStringLiteral("girih"), 123, AnswerWith::slider, CallLook::aurora, false, false,
            true},
        LoadCase{"unknown_names_fall_back", R"({"digits":"roman","callLook":"sunset","answerWith":"Slider"})"},
        LoadCase{"strings_are_not_booleans",
            R"({"holidayIcons":"false","liquidGlass":"false","keypadLatin":"true","contactsOnPhone":1})"},
        LoadCase{"default_side_booleans_change_nothing",
            R"({"holidayIcons":true,"keypadLatin":false,"groupRepeatedCalls":true,"contactsOnPhone":false})"},
        LoadCase{"recents_seen_as_text", R"({"recentsSeenAt":"1700000000001"})"},
        LoadCase{"recents_seen_fraction", R"({"recentsSeenAt":1.5})"},
        LoadCase{"app_icon_any_text", R"({"appIcon":42})", DigitsMode::all, false, true, QStringLiteral("42")},
        LoadCase{"other_digit_modes", R"({"digits":"latin","callLook":"black"})", DigitsMode::latin, false, true,
            QStringLiteral("default"), std::nullopt, AnswerWith::buttons, CallLook::black}),
    [](const auto& info) { return std::string(info.param.name); });

using Setting = PrefFixture;

TEST_F(Setting, WritesItsOneKeyAndMirrorsTheGlobal)
{
    // A key of another preference is in the file first, to show that saving digits adds its own
    // key and leaves this one alone.
    writeRaw(R"({"language":"fa"})");
    DigitsPreference digits(store);
    ASSERT_TRUE(settle(store));
    int changes = 0;
    QObject::connect(&digits, &PreferenceBase::changed, [&] { ++changes; });
    digits.set(DigitsMode::dates);
    EXPECT_EQ(currentDigits, DigitsMode::dates);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(fileBytes(), QByteArray(R"({"language":"fa","digits":"dates"})"));
    digits.set(DigitsMode::dates); // the same value: no change, no write
    EXPECT_EQ(changes, 1);
    // With the file gone, a write still to come would create it again and show up in fileBytes.
    QFile::remove(path());
    ASSERT_TRUE(settle(store));
    EXPECT_TRUE(fileBytes().isEmpty());
}

// The default look depends on the renderer, so a stored choice counts whichever way it went.
TEST_F(Setting, AStoredGlassChoiceHoldsWhateverTheDefault)
{
    struct Case {
        const char* name;
        QByteArray file;
        bool byDefault;
        bool glass;
    };
    // The default decides only where the file holds no real boolean. A stored true wins over a
    // plain default, while the text "true" does not and leaves it plain.
    const Case cases[] = {
        {"no file, glass by default", QByteArray(), true, true},
        {"no file, plain by default", QByteArray(), false, false},
        {"glass chosen where plain is the default", R"({"liquidGlass":true})", false, true},
        {"plain chosen where glass is the default", R"({"liquidGlass":false})", true, false},
        {"plain chosen where plain is the default", R"({"liquidGlass":false})", false, false},
        {"a string is no choice", R"({"liquidGlass":"true"})", false, false},
    };
    for (const Case& c : cases) {
        // The rows share one folder, so the file of the row before has to go, or a row without a
        // file would load it.
        QFile::remove(path());
        if (!c.file.isNull())
            writeRaw(c.file);
        // A new store for each row, on the same file that writeRaw fills; languageFileName has to
        // match the name used in path().
        PreferenceStore fresh(dir.path(), languageFileName);
        LiquidGlassPreference glass(fresh, c.byDefault);
        ASSERT_TRUE(settle(fresh));
        EXPECT_EQ(glass.state(), c.glass) << c.name;
    }
}

TEST_F(Setting, AChangeWhileTheFileIsReadIsNotLost)
{
    // Both stored values differ from the ones set below, so a late read that overwrote a newer
    // choice would be seen in the state and in the file.
    writeRaw(R"({"callLook":"aurora","liquidGlass":false})");
    CallLookPreference look(store);
    LiquidGlassPreference glass(store);
    // Set before the background read has come back.
    look.set(CallLook::black);
    glass.set(true); // also when the choice equals the state at creation: it is saved
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(look.state(), CallLook::black);
    EXPECT_TRUE(glass.state());
    EXPECT_EQ(fileBytes(), QByteArray(R"({"callLook":"black","liquidGlass":true})"));
}

TEST_F(Setting, IconPicksCountEveryPickBeforeTheWrite)
{
    int picks = 0;
    AppIconPreference icon(store, [&] { ++picks; });
    ASSERT_TRUE(settle(store));
    icon.set(QStringLiteral("girih"));
    icon.set(QStringLiteral("girih"));
    // Checked before settle, so the callback must have run inside set. It counts picks, not
    // changes: the second girih counts although the state stays the same.
    EXPECT_EQ(picks, 2);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(fileBytes(), QByteArray(R"({"appIcon":"girih"})"));
}

TEST_F(Setting, MarkSeenWritesNowEveryTime)
{
    qint64 now = 1000;
    // Captures now by reference, so the later change to 2000 is what markSeen gets.
    RecentsSeenPreference seen(store, [&] { return now; });
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(seen.state(), 1000);
    now = 2000;
    seen.markSeen();
    EXPECT_EQ(seen.state(), 2000);
    ASSERT_TRUE(settle(store));
    // The second mark has the same time, 2000, as the first. That the file comes back shows it is
    // written anyway, unlike digits, where setting an equal value saves nothing.
    QFile::remove(path());
    seen.markSeen();
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(fileBytes(), QByteArray(R"({"recentsSeenAt":2000})"));
}

TEST_F(Setting, SavedCallStyleReadsOnce)
{
    writeRaw(R"({"answerWith":"slider","callLook":"gradient"})");
    // Takes the folder itself and returns the result directly, so no store and no settle are
    // needed here.
    const CallStyle style = savedCallStyle(dir.path());
    EXPECT_EQ(style.answerWith, AnswerWith::slider);
    EXPECT_EQ(style.look, CallLook::gradient);
    writeRaw(R"({"answerWith":"Slider","callLook":"sunset"})");
    // The next call already sees the rewritten file, so nothing is kept from the call before.
    // Names that do not match exactly fall back as they do in the preferences.
    EXPECT_EQ(savedCallStyle(dir.path()).answerWith, AnswerWith::buttons);
    EXPECT_EQ(savedCallStyle(dir.path()).look, CallLook::kivo);
    // An empty folder name gives the defaults.
    EXPECT_EQ(savedCallStyle(QString()).look, CallLook::kivo);
}

TEST(PreferenceEnums, NamesRoundTripInOrder)
{
    // The two arrays are paired by position. These names are what the file stores, so changing one
    // would make choices already saved under it fall back to the default.
    const CallLook looks[] = {CallLook::kivo, CallLook::ursaMajor, CallLook::aurora, CallLook::gradient, CallLook::black};
    const char* names[] = {"kivo", "ursaMajor", "aurora", "gradient", "black"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(name(looks[i]), QString::fromLatin1(names[i]));
        EXPECT_EQ(callLookFromName(QString::fromLatin1(names[i])), looks[i]);
    }
    // The label is text for people and differs from the stored name ursaMajor, so it cannot be
    // used to read a saved value.
    EXPECT_EQ(label(CallLook::ursaMajor), QStringLiteral("Ursa Major"));
    EXPECT_EQ(label(AnswerWith::slider), QStringLiteral("Slide to answer"));
    EXPECT_EQ(digitsModeFromName(QStringLiteral("All")), std::nullopt);
    EXPECT_EQ(label(DigitsMode::dates), QStringLiteral("Dates and times only"));
    EXPECT_EQ(code(AppLanguage::fa), QStringLiteral("fa"));
    EXPECT_EQ(nativeName(AppLanguage::fa), QStringLiteral("فارسی"));
    EXPECT_EQ(direction(AppLanguage::fa), Qt::RightToLeft);
    // Codes must be lower case here, while firstLanguage accepts FA-IR as a locale tag.
    EXPECT_EQ(languageFromCode(QStringLiteral("FA")), std::nullopt);
}

} // namespace
