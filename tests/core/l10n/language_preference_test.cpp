/*
 * Feeds a LanguagePreference from the four sources that can decide the language: the saved file,
 * session snapshots, locale hints and a direct pick. Constructing it starts a background read;
 * snapshots and picks then come before or after settle, because the result depends on which
 * arrives first. The tests look at the shown language, the chosen flag and the exact bytes of the
 * file, since the flag decides whether an organisation's language may still replace the shown one.
 */
#include "core/l10n/language_preference.h"
#include "pref_fixture.h"

using namespace kivo::l10n;
using kivo::l10n::test::PrefFixture;

namespace {

// The first flag tells whether the session is known yet, the second whether a user is signed in,
// and the text is the profile's language, empty when it names none.
const SessionSnapshot loadingSession{false, false, {}};
const SessionSnapshot noSession{true, false, {}};
SessionSnapshot signedIn(const QString& profileLanguage = {}) { return {true, true, profileLanguage}; }

class LanguageTest : public PrefFixture {
protected:
    std::function<LanguageHints()> hints(QStringList tags, int offsetSeconds = 0)
    {
        // Copies its captures because the preference calls this function after hints() has
        // returned, when tags and offsetSeconds are gone.
        return [=] { return LanguageHints{tags, {}, offsetSeconds}; };
    }
    // Points to English by tag and has offset 0, so a Persian result in a test that uses it has to
    // come from the file, the session or a pick.
    const std::function<LanguageHints()> englishHints = hints({QStringLiteral("en-US")});
};

TEST(FirstLanguage, Guess)
{
    struct Case {
        LanguageHints hints;
        AppLanguage expected;
    };
    // An offset of 12600 seconds (3 h 30 min) gives fa even beside an English tag, while 16200 (4
    // h 30 min) does not. A fa tag counts in capitals, with a region and in second place. With no
    // hints at all the answer is en.
    const Case cases[] = {
        {{{"en-US"}, {}, 3 * 3600 + 30 * 60}, AppLanguage::fa},
        {{{"FA-IR"}, {}, 0}, AppLanguage::fa},
        {{{"en-US", "fa"}, {}, 0}, AppLanguage::fa},
        {{{"en-US"}, {}, 4 * 3600 + 30 * 60}, AppLanguage::en},
        {{{"en-US"}, {"ir"}, 0}, AppLanguage::fa},
        {{{}, {}, 0}, AppLanguage::en},
        {{{"de-AT"}, {"IR"}, -3 * 3600 - 30 * 60}, AppLanguage::en},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstLanguage(c.hints), c.expected) << c.hints.localeTags.join(',').toStdString();
}

TEST_F(LanguageTest, FirstRunWithoutSessionGuessesAndSavesNotChosen)
{
    // The tag says English but the offset gives fa, so the guess differs from the starting
    // language and the test can see when it is made.
    LanguagePreference lang(store, hints({QStringLiteral("en-US")}, 3 * 3600 + 30 * 60));
    EXPECT_EQ(lang.state(), AppLanguage::en); // at once, before the file is read
    lang.sessionChanged(loadingSession);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(lang.state(), AppLanguage::en); // still waits for the session
    // The read has already found no file, so the session was the last thing the guess waited for.
    lang.sessionChanged(noSession);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(lang.state(), AppLanguage::fa);
    EXPECT_EQ(currentLanguage, AppLanguage::fa);
    EXPECT_FALSE(lang.chosen());
    // A guess is saved with the flag false, which leaves the organisation free to replace it
    // later.
    EXPECT_EQ(fileBytes(), QByteArray(R"({"language":"fa","languageChosen":false})"));
}

TEST_F(LanguageTest, FirstRunWithoutFolderStaysEnglish)
{
    PreferenceStore nowhere{QString(), QStringLiteral("language.json")};
    // The hint would give fa, so staying at en shows that no guess is applied when the store has
    // no folder.
    LanguagePreference lang(nowhere, hints({QStringLiteral("fa-IR")}));
    lang.sessionChanged(noSession);
    ASSERT_TRUE(settle(nowhere));
    EXPECT_EQ(lang.state(), AppLanguage::en);
}

TEST_F(LanguageTest, ExistingUserWithNothingSavedKeepsEnglishAsChosen)
{
    LanguagePreference lang(store, hints({QStringLiteral("fa-IR")}));
    lang.sessionChanged(signedIn());
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(lang.state(), AppLanguage::en);
    EXPECT_TRUE(lang.chosen());
    // No languageChosen key is written: a saved language without it counts as chosen when it is
    // read again, so the file and chosen() agree.
    EXPECT_EQ(fileBytes(), QByteArray(R"({"language":"en"})"));
    lang.adoptOrganization(QStringLiteral("fa"));
    EXPECT_EQ(lang.state(), AppLanguage::en);
}

TEST_F(LanguageTest, SavedLanguageWithoutChosenKeyCountsAsChosen)
{
    writeRaw(R"({"language":"fa"})");
    LanguagePreference lang(store, englishHints);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(lang.state(), AppLanguage::fa);
    EXPECT_TRUE(lang.chosen());
    lang.sessionChanged(signedIn(QStringLiteral("en")));
    EXPECT_EQ(lang.state(), AppLanguage::fa);
}

TEST_F(LanguageTest, NotChosenFollowsTheOrganisationUntilTheUserPicks)
{
    writeRaw(R"({"language":"fa","languageChosen":false})");
    LanguagePreference lang(store, englishHints);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(lang.state(), AppLanguage::fa);

    lang.sessionChanged(signedIn(QStringLiteral("de"))); // not a language of the app
    EXPECT_EQ(lang.state(), AppLanguage::fa);

    lang.sessionChanged(signedIn(QStringLiteral("en")));
    EXPECT_EQ(lang.state(), AppLanguage::en);
    EXPECT_EQ(currentLanguage, AppLanguage::en);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(fileBytes(), QByteArray(R"({"language":"en","languageChosen":false})"));

    // The pick turns the flag to true. The same en snapshot that switched the language above then
    // has no effect.
    lang.set(AppLanguage::fa);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(fileBytes(), QByteArray(R"({"language":"fa","languageChosen":true})"));
    lang.sessionChanged(signedIn(QStringLiteral("en")));
    EXPECT_EQ(lang.state(), AppLanguage::fa);
}

TEST_F(LanguageTest, PickingTheShownLanguageOnlyMarksItChosen)
{
    writeRaw(R"({"language":"fa","languageChosen":false})");
    LanguagePreference lang(store, englishHints);
    ASSERT_TRUE(settle(store));
    int changes = 0;
    // Connected after settle, so the step from the starting en to the stored fa is not counted.
    // The signal reports a new language; a change of the flag alone reaches the file without it.
    QObject::connect(&lang, &LanguagePreference::changed, [&] { ++changes; });
    lang.set(AppLanguage::fa);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(fileBytes(), QByteArray(R"({"language":"fa","languageChosen":true})"));
}

TEST_F(LanguageTest, OrganisationLanguageNeverOverridesAChoiceStillBeingRead)
{
    // The session is known before the file has been read: its language must wait until it is
    // known whether the user has chosen.
    writeRaw(R"({"language":"en","languageChosen":true})");
    LanguagePreference lang(store, englishHints);
    lang.sessionChanged(signedIn(QStringLiteral("fa")));
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(lang.state(), AppLanguage::en);
    EXPECT_EQ(fileBytes(), QByteArray(R"({"language":"en","languageChosen":true})"));
}

TEST_F(LanguageTest, OrganisationLanguageArrivingEarlyIsAdoptedWhenNotChosen)
{
    writeRaw(R"({"language":"en","languageChosen":false})");
    LanguagePreference lang(store, englishHints);
    // Held back until the read shows languageChosen false; then fa replaces the stored en and is
    // saved, still as not chosen.
    lang.sessionChanged(signedIn(QStringLiteral("fa")));
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(lang.state(), AppLanguage::fa);
    EXPECT_EQ(fileBytes(), QByteArray(R"({"language":"fa","languageChosen":false})"));
}

TEST_F(LanguageTest, AChoiceWhileTheFileIsReadIsNotLost)
{
    writeRaw(R"({"language":"en","languageChosen":true})");
    LanguagePreference lang(store, englishHints);
    // Comes before settle has let the read finish. The stored en must not replace this newer pick,
    // and the write has to change the file's language to fa.
    lang.set(AppLanguage::fa);
    lang.sessionChanged(noSession);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(lang.state(), AppLanguage::fa);
    EXPECT_TRUE(lang.chosen());
    EXPECT_EQ(fileBytes(), QByteArray(R"({"language":"fa","languageChosen":true})"));
}

TEST_F(LanguageTest, AChoiceBeforeTheSessionSettlesSkipsTheFirstRunSteps)
{
    LanguagePreference lang(store, hints({QStringLiteral("en-US")}, 3 * 3600 + 30 * 60));
    ASSERT_TRUE(settle(store));
    lang.set(AppLanguage::en);
    lang.sessionChanged(noSession);
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(lang.state(), AppLanguage::en);
    // Picking the en already shown saves only the flag, so the file gets no language key. The flag
    // also stops the guess, which would have been fa from the offset.
    EXPECT_EQ(fileBytes(), QByteArray(R"({"languageChosen":true})"));
}

TEST_F(LanguageTest, SavedAndShownAgreeWhenTheOrganisationAnswersFirst)
{
    // Nothing saved, signed in; the profile names Persian as the session settles.
    LanguagePreference lang(store, englishHints);
    ASSERT_TRUE(settle(store));
    // The file is as empty as for the existing user who keeps English, but here the profile names
    // a language. It is adopted and stays not chosen, instead of en being fixed as a choice.
    lang.sessionChanged(signedIn(QStringLiteral("fa")));
    ASSERT_TRUE(settle(store));
    EXPECT_EQ(lang.state(), AppLanguage::fa);
    EXPECT_FALSE(lang.chosen());
    EXPECT_EQ(fileBytes(), QByteArray(R"({"language":"fa","languageChosen":false})"));
}

} // namespace
