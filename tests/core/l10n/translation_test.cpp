/*
 * Turns English interface text into Persian and compares the result with fixed expectations, first
 * as whole sentences through `tr`, then in the parts behind it: the pattern records, the fixed
 * table, digit runs, joined parts and shown numbers. `tr` and `shownNumber` take no language
 * argument, so their results depend on shared settings, which a test sets by building a
 * LocaleGuard before the call. The table tests walk the rows of `faTable`, so a new row is checked
 * without being added here, apart from the exact counts of rows and patterns.
 */
#include "core/l10n/translation.h"
#include "locale_guard.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace kivo::l10n;
using kivo::l10n::test::LocaleGuard;

namespace {

// The zero-width non-joiner, which cannot be seen in a string; the table checks count it by this
// name.
const QChar zwnj(0x200C);

// One row of the sentence table. `name` becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct TrCase {
    const char* name;
    AppLanguage language;
    DigitsMode mode;
    QString text;
    QString expected;
};

// GoogleTest finds this by argument lookup and prints the row's name in a failure, in place of the
// raw bytes of the struct.
void PrintTo(const TrCase& c, std::ostream* os) { *os << c.name; }

class Tr : public ::testing::TestWithParam<TrCase> {};

TEST_P(Tr, TranslatesThenLocalisesDigits)
{
    const TrCase& c = GetParam();
    // Must come before `tr`, which reads the language and the digit mode from the current
    // settings.
    LocaleGuard guard(c.language, c.mode);
    EXPECT_EQ(tr(c.text), c.expected) << "got " << tr(c.text).toStdString();
}

const auto en = AppLanguage::en;
const auto fa = AppLanguage::fa;
const auto all = DigitsMode::all;
const auto prose = DigitsMode::prose;
const auto latin = DigitsMode::latin;

// Rows that sit close together mark a boundary. "Expires in 0:05" drops the zero minute and gives
// ۵ seconds, while "00:05" is kept as ۰۰:۰۵ minutes. A version keeps its Latin digits even in mode
// `all`. "Call back" comes from the table and not from the pattern that turns "Call 204" into a
// number to call. Text that finds no translation stays English, yet its digits are still
// localised, as in "ext ۲۰۴".
INSTANTIATE_TEST_SUITE_P(EdgeCases, Tr,
    ::testing::Values(
        TrCase{"english_unchanged", en, all, "Step 2 of 3", "Step 2 of 3"},
        TrCase{"english_empty", en, all, "", ""},
        TrCase{"persian_empty", fa, all, "", ""},
        TrCase{"trimmed_retry", fa, all, " Cancel ", "انصراف"},
        TrCase{"trimmed_retry_newline", fa, all, "Cancel\n", "انصراف"},
        TrCase{"joined_parts", fa, all, "Missed · Yesterday", QStringLiteral("بی\u200cپاسخ · دیروز")},
        TrCase{"unknown_part_stays_english", fa, all, "Missed · ext 204", QStringLiteral("بی\u200cپاسخ · ext ۲۰۴")},
        TrCase{"empty_part", fa, all, "Missed · ", QStringLiteral("بی\u200cپاسخ · ")},
        TrCase{"expires_seconds", fa, all, "Expires in 0:05", "تا ۵ ثانیهٔ دیگر معتبر است"},
        TrCase{"expires_zero_seconds", fa, all, "Expires in 0:00", "تا ۰ ثانیهٔ دیگر معتبر است"},
        TrCase{"expires_minutes", fa, all, "Expires in 1:05", "تا ۱:۰۵ دقیقهٔ دیگر معتبر است"},
        TrCase{"expires_double_zero", fa, all, "Expires in 00:05", "تا ۰۰:۰۵ دقیقهٔ دیگر معتبر است"},
        TrCase{"version_sentence", fa, all, "Version 2.1.0 is available.", "نسخهٔ 2.1.0 آمده است."},
        TrCase{"version_without_stop", fa, all, "Version 2.1.0 is available", "نسخهٔ 2.1.0 آمده است"},
        TrCase{"call_number", fa, all, "Call 204", "تماس با ۲۰۴"},
        TrCase{"call_back_from_table", fa, all, "Call back", "تماس دوباره"},
        TrCase{"minutes_seconds_all", fa, all, "12 min 5 sec", "۱۲ دقیقه و ۵ ثانیه"},
        TrCase{"minutes_seconds_prose", fa, prose, "12 min 5 sec", "۱۲ دقیقه و ۵ ثانیه"},
        TrCase{"hours", fa, all, "3 hr", "۳ ساعت"},
        TrCase{"hours_minutes", fa, all, "1 hr 1 min", "۱ ساعت و ۱ دقیقه"},
        TrCase{"missed_count", fa, all, "3 missed", QStringLiteral("۳ بی\u200cپاسخ")},
        TrCase{"latin_digits_mode", fa, latin, "Call 204", "تماس با 204"},
        TrCase{"not_registered_empty", fa, all, "Not registered ()", "ثبت نشده ()"},
        TrCase{"not_registered_reason", fa, all, "Not registered (408)", "ثبت نشده (۴۰۸)"},
        TrCase{"answered_by_name", fa, all, "Answered by Sara", "Sara جواب داد"},
        TrCase{"on_line_name", fa, all, "On Office", "روی Office"},
        TrCase{"on_with_comma_falls_through", fa, all, "On a, b", "On a, b"},
        TrCase{"ext", fa, all, "Ext. 204", "داخلی ۲۰۴"},
        TrCase{"signing_out", fa, all, "Signing out “Mac mini”…", "در حال خروج حساب از «Mac mini»…"},
        TrCase{"devices_limit", fa, all, "You can have up to 5 devices signed in (3 now).",
            QStringLiteral("حسابتان را روی حداکثر ۵ دستگاه می\u200cتوانید داشته باشید؛ الان روی ۳ دستگاه وارد شده\u200cاید.")},
        TrCase{"could_not_reach_lazy_host", fa, all, "Could not reach kivo.example (timed out (30 s)).",
            "ارتباط با kivo.example برقرار نشد (timed out (۳۰ s))."},
        TrCase{"step", fa, all, "Step 2 of 3", "مرحله ۲ از ۳"},
        TrCase{"lines_ready", fa, all, "2 of 3 ready", "۲ از ۳ خط آماده"},
        TrCase{"numbers_to_call_from", fa, all, "3 numbers to call from", "۳ شماره برای تماس گرفتن"},
        TrCase{"line_break_does_not_match", fa, all, "Call 204\n", "Call ۲۰۴\n"},
        // The address keeps its Latin digits, in its own isolate.
        TrCase{"no_https_here", fa, all,
               "127.0.0.1:8480 does not answer over https. A server on this computer may use http: type http:// before its address.",
               "\u2066127.0.0.1:8480\u2069 از راه \u2066https\u2069 پاسخ نمی\u200cدهد. سروری که روی همین رایانه است شاید \u2066http\u2069 باشد: پیش از نشانی\u200cاش \u2066http://\u2069 بنویسید."},
        TrCase{"no_https_there", fa, all, "kivo.example.com does not answer over https. Check the server's address.",
               "\u2066kivo.example.com\u2069 از راه \u2066https\u2069 پاسخ نمی\u200cدهد. نشانی سرور را بررسی کنید."},
        TrCase{"unknown_stays_english", fa, all, "Something new", "Something new"},
        TrCase{"count_value_already_persian", fa, all, "1 call", "۱ تماس"},
        TrCase{"lower_case_not_in_table", fa, all, "updates", "updates"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaPatterns, FortyRecordsAnchoredAndValid)
{
    const auto& records = faPatterns();
    // An exact count, so adding or removing a pattern means changing this number too. It is an
    // ASSERT because the loop below would pass on an empty list.
    ASSERT_EQ(records.size(), 40u);
    for (const FaPattern& r : records) {
        EXPECT_TRUE(r.pattern.isValid()) << r.pattern.pattern().toStdString();
        EXPECT_TRUE(r.pattern.pattern().startsWith(u'^')) << r.pattern.pattern().toStdString();
        // `$` would also match before a final line break. With `\z` the text "Call 204\n" matches
        // no pattern, which the row line_break_does_not_match above relies on.
        EXPECT_TRUE(r.pattern.pattern().endsWith(QLatin1String("\\z"))) << r.pattern.pattern().toStdString();
    }
    // The digit class matches ASCII digits only.
    LocaleGuard guard(AppLanguage::fa, DigitsMode::latin);
    // A Persian ۳ is not taken as a count, so text whose digits are already localised comes back
    // unchanged.
    EXPECT_EQ(translate(QStringLiteral("۳ calls"), AppLanguage::fa), QStringLiteral("۳ calls"));
    // The same sentence with an ASCII 3 does match; the digit stays Latin because the guard asks
    // for Latin digits.
    EXPECT_EQ(translate(QStringLiteral("3 calls"), AppLanguage::fa), QStringLiteral("3 تماس"));
}

TEST(FaTable, HoldsEveryRowOnce)
{
    const auto& table = faTable();
    // A key written twice would take one place in the table, so the size would fall short of the
    // number of rows written. Adding a row means raising this number.
    EXPECT_EQ(table.size(), 721);
    for (auto it = table.begin(); it != table.end(); ++it) {
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString();
        // A value equal to its key would look like a missing row, since `translate` gives unknown
        // text back unchanged and the source scan tests for exactly that.
        EXPECT_NE(it.key(), it.value()) << it.key().toStdString();
    }
}

TEST(FaTable, EdgeRows)
{
    EXPECT_EQ(lookup(QStringLiteral("Updates")), QStringLiteral("به\u200cروزرسانی\u200cها"));
    // A lost non-joiner is invisible in a failure message, so the two in this word are also
    // counted.
    EXPECT_EQ(lookup(QStringLiteral("Updates"))->count(zwnj), 2);
    // The trailing space belongs to the key: `lookup` finds the separator as it stands, without
    // trimming it.
    EXPECT_EQ(lookup(QStringLiteral(", ")), QStringLiteral("، "));
    // Keys are case-sensitive: "Updates" has a row and "updates" has none.
    EXPECT_EQ(lookup(QStringLiteral("updates")), std::nullopt);
    EXPECT_EQ(lookup(QStringLiteral("{n} people")), QStringLiteral("{n} نفر"));
    EXPECT_EQ(lookup(QStringLiteral("Kivo Phone")), QStringLiteral("کیوو فون"));
    EXPECT_EQ(lookup(QStringLiteral("Kivo stays running with a quiet \"Ready for calls\" notification. Turn off to rely on a push to wake it for calls."))
                  .has_value(),
        true);
    // The example number of this row stays Latin in the value.
    EXPECT_TRUE(lookup(QStringLiteral("Give a phone number, like 09121234567."))->contains(QLatin1String("09121234567")));
    // The key is put together from the product's address, so this row has to hold the same address
    // as `productWebAddress` in both its key and its value.
    const QString web = QStringLiteral("Get new versions of Kivo from ") + productWebAddress() + u'.';
    ASSERT_TRUE(lookup(web).has_value());
    EXPECT_TRUE(lookup(web)->contains(productWebAddress()));
}

TEST(FaTable, CountsInKeysArePersianInValues)
{
    static const QRegularExpression asciiDigit(QStringLiteral("[0-9]"));
    for (auto it = faTable().begin(); it != faTable().end(); ++it) {
        // Digits in these keys are no counts: one is an example number to type, the other a
        // character range. Both may stay Latin in the value.
        if (!it.key().contains(asciiDigit) || it.key().startsWith(QLatin1String("Give a phone number"))
            || it.key().contains(QLatin1String("0-9")))
            continue;
        // Looks only for leftover ASCII digits. A value that spells the count as a word passes as
        // well.
        EXPECT_FALSE(it.value().contains(asciiDigit)) << it.key().toStdString();
    }
}

// The values join their prefixes and suffixes with a zero-width non-joiner; a joined form
// (a lost non-joiner) reads wrongly. Words that only look like such forms are listed.
TEST(FaTable, PrefixesAndSuffixesKeepTheirNonJoiners)
{
    // Whole words that happen to begin with the letters of the verb prefix, such as the one for
    // microphone. They need no non-joiner and would otherwise fail the prefix check.
    static const QSet<QString> plainWords{QStringLiteral("میزبان"), QStringLiteral("میکروفون"), QStringLiteral("میکروفونی"),
        QStringLiteral("میزکار"), QStringLiteral("میزکاری")};
    // The non-joiner is part of the class, so a correctly joined form is captured as one word and
    // not cut in two at the join.
    static const QRegularExpression word(QStringLiteral("[\\x{0600}-\\x{06FF}\\x{200C}]+"));
    // The letter must follow the prefix directly. In a correct form U+200C comes next, which lies
    // outside the range U+0622 to U+06CC, so only a glued form matches.
    static const QRegularExpression joinedPrefix(QStringLiteral("^(می|نمی)[\\x{0622}-\\x{06CC}]"));
    // A plural or adjective suffix glued to a letter that joins forward.
    static const QRegularExpression joinedSuffix(
        QStringLiteral("[بپتثجچحخسشصضطظعغفقکگلمنهی](ها|های|هایی|هایش|هایتان|ترین)$"));
    // Each value is cut into words and both patterns run on each word, since their anchors `^` and
    // `$` stand for the word's ends and not for the sentence's.
    for (auto it = faTable().begin(); it != faTable().end(); ++it) {
        auto words = word.globalMatch(it.value());
        while (words.hasNext()) {
            const QString w = words.next().captured();
            if (plainWords.contains(w))
                continue;
            EXPECT_FALSE(joinedPrefix.match(w).hasMatch()) << it.key().toStdString() << ": " << w.toStdString();
            EXPECT_FALSE(joinedSuffix.match(w).hasMatch()) << it.key().toStdString() << ": " << w.toStdString();
        }
    }
}

TEST(SplitDigitRuns, CutsPersianDigitRunsInReadingOrder)
{
    using R = DigitRun;
    struct Case {
        QString text;
        QList<DigitRun> runs;
    };
    // A run ends where Persian digits begin or stop, and the runs put together give the text back.
    // "۱۴:۳۰" gives three runs, because the colon is no digit. Latin 12 and the Arabic digit ٣
    // (U+0663) stay in one text run, and an empty text gives no runs at all.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("سلام"), {R{QStringLiteral("سلام"), false}}},
        {QStringLiteral("Line ۲"), {R{QStringLiteral("Line "), false}, R{QStringLiteral("۲"), true}}},
        {QStringLiteral("۱۲ دقیقه و ۵"),
            {R{QStringLiteral("۱۲"), true}, R{QStringLiteral(" دقیقه و "), false}, R{QStringLiteral("۵"), true}}},
        {QStringLiteral("۱۴:۳۰"), {R{QStringLiteral("۱۴"), true}, R{QStringLiteral(":"), false}, R{QStringLiteral("۳۰"), true}}},
        {QStringLiteral("12 ٣"), {R{QStringLiteral("12 ٣"), false}}}, // only Persian digits form runs
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitDigitRuns(c.text), c.runs) << c.text.toStdString();
        // The quick test must agree with the split: it is true exactly when at least one expected
        // run is a digit run.
        EXPECT_EQ(hasPersianDigit(c.text), std::any_of(c.runs.begin(), c.runs.end(), [](const R& r) { return r.isDigits; }));
    }
}

TEST(JoinParts, UsesTheMiddleDotSeparator)
{
    // Joining translates nothing; the parts stay English until the joined text goes through `tr`.
    EXPECT_EQ(joinParts({QStringLiteral("Yesterday"), QStringLiteral("14:30")}), QStringLiteral("Yesterday \u00b7 14:30"));
    LocaleGuard guard(AppLanguage::fa, DigitsMode::all);
    // `tr` works on each part by itself: "Tue" has a Persian name, "09:05" only gets Persian
    // digits, and the separator stays between them.
    EXPECT_EQ(tr(joinParts({QStringLiteral("Tue"), QStringLiteral("09:05")})), QStringLiteral("سه\u200cشنبه · ۰۹:۰۵"));
}

// A number shows as the digit mode wants it, the words phone systems put in place of a number
// in the interface's language.
TEST(ShownNumber, DigitsLocalisedAndNumberWordsTranslated)
{
    struct Row {
        AppLanguage language;
        const char* number;
        const char* shown;
    };
    // Number words match whatever their case, and "<unknown>" shows the same Persian word as
    // "Anonymous". "Cancel" has a translation in `tr` but must stay as it is here, since this text
    // comes from the caller's side. Signs such as + and * are kept, and only the digits change.
    const Row rows[] = {
        {AppLanguage::fa, "+98 912 345 6789", "+۹۸ ۹۱۲ ۳۴۵ ۶۷۸۹"},
        {AppLanguage::fa, "Anonymous", "ناشناس"},
        {AppLanguage::fa, "anonymous", "ناشناس"},
        {AppLanguage::fa, "<unknown>", "ناشناس"},
        {AppLanguage::fa, "*97", "*۹۷"},
        {AppLanguage::fa, "Cancel", "Cancel"}, // a name from outside, even one like a sentence of the app's
        {AppLanguage::en, "Anonymous", "Anonymous"},
        {AppLanguage::en, "+98 912", "+98 912"},
    };
    for (const Row& r : rows) {
        // Built anew for each row, because the rows switch between Persian and English.
        LocaleGuard guard(r.language, DigitsMode::all);
        EXPECT_EQ(shownNumber(QString::fromUtf8(r.number)), QString::fromUtf8(r.shown)) << r.number;
    }
}

} // namespace
