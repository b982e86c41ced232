/*
 * Checks how digits in a text become Persian or Latin ones. The table drives localizeDigits, which
 * is handed the language, and localDigits, which takes it from the current settings; neither is
 * handed the digit mode, so a LocaleGuard has to be in place before they are called. The later
 * tests cover the plain conversions in both directions and keypadPersian, whose answer depends on
 * language, mode and a keypad flag.
 */
#include "core/l10n/digits.h"
#include "locale_guard.h"

#include <gtest/gtest.h>

using namespace kivo::l10n;
using kivo::l10n::test::LocaleGuard;

namespace {

struct DigitsCase {
    const char* name;
    AppLanguage language;
    DigitsMode mode;
    QString text;
    QString expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of DigitsCase;
// a failure then prints the case name, not the raw bytes of the struct.
void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.name; }

class LocalizeDigits : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(LocalizeDigits, FollowsTheModeAndTheTokenRules)
{
    const DigitsCase& c = GetParam();
    LocaleGuard guard(c.language, c.mode);
    EXPECT_EQ(localizeDigits(c.text, c.language), c.expected) << c.text.toStdString();
    // This call gets its language from the guard, so equal results show that the current settings
    // and the argument lead to the same rules.
    EXPECT_EQ(localDigits(c.text), c.expected);
}

const auto en = AppLanguage::en;
const auto fa = AppLanguage::fa;
const auto all = DigitsMode::all;
const auto prose = DigitsMode::prose;
const auto dates = DigitsMode::dates;
const auto latin = DigitsMode::latin;

// Tokens end at whitespace: under all, "A1" and "1.2.3" keep their Latin digits while "1.5"
// changes. Prose also weighs the text as a whole, so "0912 345 6789" stays as a phone number, but
// after "Call" its short groups are converted. Dates needs the token to be exactly a date or a
// clock, so the comma in "14:30," keeps it Latin.
INSTANTIATE_TEST_SUITE_P(Table, LocalizeDigits,
    ::testing::Values(
        DigitsCase{"english_any_mode", en, all, "Call 0912 345 6789", "Call 0912 345 6789"},
        DigitsCase{"english_dates", en, dates, "14:30", "14:30"},
        DigitsCase{"latin_mode", fa, latin, "۳ تماس 3", "۳ تماس 3"},
        DigitsCase{"no_digits", fa, all, "سلام", "سلام"},
        DigitsCase{"all_phone", fa, all, "0912 345 6789", "۰۹۱۲ ۳۴۵ ۶۷۸۹"},
        DigitsCase{"all_plus", fa, all, "+98 912", "+۹۸ ۹۱۲"},
        DigitsCase{"all_latin_letter", fa, all, "A1", "A1"},
        DigitsCase{"all_version", fa, all, "1.2.3", "1.2.3"},
        DigitsCase{"all_version_inside", fa, all, "v2 (1.2.3)", "v2 (1.2.3)"},
        DigitsCase{"all_clock_comma", fa, all, "14:30,", "۱۴:۳۰,"},
        DigitsCase{"all_clock_with_letters", fa, all, "at 14:30", "at ۱۴:۳۰"},
        DigitsCase{"all_two_decimals", fa, all, "1.5", "۱.۵"},
        DigitsCase{"prose_phone", fa, prose, "0912 345 6789", "0912 345 6789"},
        DigitsCase{"prose_plus_phone", fa, prose, "+98 912 345 6789", "+98 912 345 6789"},
        DigitsCase{"prose_long_token", fa, prose, "Call 09121234567", "Call 09121234567"},
        DigitsCase{"prose_short_groups", fa, prose, "Call 0912 345 6789", "Call ۰۹۱۲ ۳۴۵ ۶۷۸۹"},
        DigitsCase{"prose_count", fa, prose, "3 تماس", "۳ تماس"},
        DigitsCase{"prose_plus_token", fa, prose, "تماس +98", "تماس +98"},
        DigitsCase{"prose_six_digits_not_phone", fa, prose, "123 456", "۱۲۳ ۴۵۶"},
        DigitsCase{"prose_clock_stays_converted", fa, prose, "1402/12/29 09:05", "۱۴۰۲/۱۲/۲۹ ۰۹:۰۵"},
        DigitsCase{"dates_date", fa, dates, "2024/03/20", "۲۰۲۴/۰۳/۲۰"},
        DigitsCase{"dates_dash_date", fa, dates, "2024-03-20", "۲۰۲۴-۰۳-۲۰"},
        DigitsCase{"dates_clock", fa, dates, "9:05", "۹:۰۵"},
        DigitsCase{"dates_clock_seconds", fa, dates, "14:30:15", "۱۴:۳۰:۱۵"},
        DigitsCase{"dates_count", fa, dates, "3 تماس", "3 تماس"},
        DigitsCase{"dates_clock_comma", fa, dates, "14:30,", "14:30,"},
        DigitsCase{"two_spaces_kept", fa, all, "1  2", "۱  ۲"},
        DigitsCase{"line_break_kept", fa, all, "1\n2\t3", "۱\n۲\t۳"},
        DigitsCase{"unicode_space_separates", fa, all, QStringLiteral("A1\u00a02"), QStringLiteral("A1\u00a0۲")},
        DigitsCase{"persian_digits_untouched", fa, all, "۱۲ and 3", "۱۲ and ۳"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DigitConversions, ToLatinFoldsPersianAndArabicIndic)
{
    EXPECT_EQ(toLatinDigits(QStringLiteral("۰۹۱۲")), QStringLiteral("0912"));
    EXPECT_EQ(toLatinDigits(QStringLiteral("٠٩١٢")), QStringLiteral("0912"));
    EXPECT_EQ(toLatinDigits(QStringLiteral("+۹۸ (٢١) x")), QStringLiteral("+98 (21) x"));
    EXPECT_EQ(toLatinDigits(QString()), QString());
}

TEST(DigitConversions, ToPersianIgnoresLanguageAndMode)
{
    // English or Latin mode alone makes localizeDigits leave a text as it is, so this guard shows
    // that toPersianDigits consults neither.
    LocaleGuard guard(AppLanguage::en, DigitsMode::latin);
    EXPECT_EQ(toPersianDigits(QStringLiteral("*91#")), QStringLiteral("*۹۱#"));
    EXPECT_EQ(toPersianDigits(QStringLiteral("0123456789")), QStringLiteral("۰۱۲۳۴۵۶۷۸۹"));
    EXPECT_EQ(toLatinDigits(toPersianDigits(QStringLiteral("0912 345"))), QStringLiteral("0912 345"));
}

TEST(KeypadPersian, OnlyPersianWithAllDigitsAndNoLatinKeypad)
{
    struct Case {
        AppLanguage language;
        DigitsMode mode;
        bool keypadLatin;
        bool expected;
    };
    // The first row is the one that gives true; the next three each change a single setting of it
    // and give false, so language, mode and keypad flag all have to fit together.
    for (const Case& c : {Case{fa, all, false, true}, Case{fa, prose, false, false}, Case{fa, all, true, false},
             Case{en, all, false, false}, Case{en, latin, true, false}}) {
        LocaleGuard guard(c.language, c.mode, c.keypadLatin);
        EXPECT_EQ(keypadPersian(), c.expected);
    }
}

} // namespace
