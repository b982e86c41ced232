// The profile's numbers and name, the phone codes' rows and the settings home's rows, subtitle
// and badge.
#include "core/l10n/app_language.h"
#include "features/settings/phone_codes_section_rules.h"
#include "features/settings/profile_sheet_rules.h"
#include "features/settings/settings_home_rules.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::settings;
using namespace Qt::Literals::StringLiterals;

namespace {

// Feeds hand-built lines, caller IDs and phone codes to the rules behind the profile, the phone
// codes and the settings home, and compares the texts and lists they return. The helpers before
// the tests fill the api types, so that a table row names just the fields it is about. Text rules
// read the interface language from a global, l10n::currentLanguage; checks in Persian therefore
// sit in a block of their own with a Language object, and the rest count on English.
api::PhoneLine line(const QString& ext, const QString& number, const QString& label = {}, QList<api::CallerId> ids = {})
{
    api::PhoneLine l;
    l.extension = ext;
    l.number = number;
    l.label = label;
    l.callerIds = ids;
    return l;
}

// label and aliasOf are optional, so a missing one can be told from an empty one.
api::CallerId callerId(const QString& number, const QString& prefix = {}, std::optional<QString> label = {},
    std::optional<QString> aliasOf = {})
{
    return api::CallerId{number, prefix, label, aliasOf};
}

// The first field is the number an alias stands for, the second a name; number() leaves the first
// empty and alias() the second.
OwnNumber number(const QString& n, std::optional<QString> name = {}) { return {std::nullopt, name, n}; }
OwnNumber alias(const QString& n, const QString& of) { return {of, std::nullopt, n}; }

// Sets the interface language for one test and puts English back.
struct Language {
    explicit Language(l10n::AppLanguage l) { l10n::currentLanguage = l; }
    // This sets English and not the language found before, so one Language inside another would
    // not bring back the outer one.
    ~Language() { l10n::currentLanguage = l10n::AppLanguage::en; }
};

} // namespace

TEST(ProfileNumbers, OneSectionPerExtension)
{
    struct Row {
        const char* name;
        QList<api::PhoneLine> lines;
        QList<OwnNumber> expected; // of the first line's extension
    };
    // A label made of nothing but a written number is dropped even when its digits differ, as
    // 98215550 and 0215550 do. The number itself is kept as written, but the target of an alias is
    // reduced to digits: 021 555 01 becomes 02155501 and +98-21-7 becomes 98217. A caller ID that
    // names its target is an alias even with a label; without a target, a label makes it a number
    // of its own, prefix or not.
    const Row rows[] = {
        {"a bare line lists its extension", {line("204", "")}, {number("204")}},
        {"a number with a label worth showing", {line("204", "+98 21 555", "Sales")}, {number("+98 21 555", "Sales")}},
        {"a label that only writes a number", {line("204", "0215550", "+98 (21) 555-0")}, {number("0215550")}},
        {"a label equal to the number", {line("204", "0215550", "0215550")}, {number("0215550")}},
        {"a prefixed caller ID without label is an alias of the line's number",
            {line("204", "021 555 01", "", {callerId("0912000", "*31")})}, {number("021 555 01"), alias("0912000", "02155501")}},
        {"a caller ID naming what it stands for",
            {line("204", "0215550", "", {callerId("0999", "", QStringLiteral("Support"), QStringLiteral("+98-21-7"))})},
            {number("0215550"), alias("0999", "98217")}},
        {"a labelled caller ID is a number of its own",
            {line("204", "0215550", "", {callerId("0999", "*31", QStringLiteral("Hotline"))})},
            {number("0215550"), number("0999", "Hotline")}},
        {"the same numbers on two lines of one extension once",
            {line("204", "0215550", "", {callerId("0912", "*31")}), line("204", "0215550", "", {callerId("0912", "*31")}),
                line("300", "0217777")},
            {number("0215550"), alias("0912", "0215550")}},
        {"an empty caller ID number is skipped", {line("204", "0215550", "", {callerId("")})}, {number("0215550")}},
    };
    // The first line picks the extension, so a row needs at least one line. Lines of another
    // extension, such as 300, add nothing.
    for (const Row& r : rows)
        EXPECT_EQ(numbersOf(r.lines, r.lines.first()), r.expected) << r.name;

    EXPECT_EQ(ownNumberTitle(number("1", "Sales")), "Sales");
    EXPECT_EQ(ownNumberTitle(number("1")), "Phone number");
    EXPECT_EQ(ownNumberTitle(alias("1", "0215550")), "Alias of 0215550");
}

TEST(ProfileName, SentOnlyWhenChangedOnceTrimmed)
{
    EXPECT_EQ(nameToSend("  Sara  ", "Sara"), std::nullopt);
    // A blank name counts as no change; it does not clear the stored one.
    EXPECT_EQ(nameToSend("   ", "Sara"), std::nullopt);
    EXPECT_EQ(nameToSend("", "Sara"), std::nullopt);
    EXPECT_EQ(nameToSend(" Sara K ", "Sara"), "Sara K");
    EXPECT_EQ(nameToSend("Sara", ""), "Sara");
}

TEST(PhoneCodes, SubtitleTagAndTap)
{
    struct Row {
        const char* name;
        api::PhoneCode code;
        QString subtitle;
        QString tag;
        QString tagFa;
        bool dials;
    };
    // The arguments come in the order of the table and are put in the order of PhoneCode, where
    // the description stands before number and label. All are strings, so a swap would still
    // compile.
    const auto code = [](QString c, QString dial, QString number, QString label, QString description) {
        return api::PhoneCode{c, dial, QStringLiteral("Code"), description, number, label};
    };
    // The subtitle is label and number, the number alone when the label is missing or repeats it,
    // and the description when there is neither. In Persian the digits and the word number change
    // while the star and the plus stay. A code that needs a number after it cannot be dialled by a
    // tap.
    const Row rows[] = {
        {"label and number", code("*72", "*72", "0215550", "Front desk", "Forward"), "Front desk · 0215550", "*72", "*۷۲", true},
        {"label equal to the number", code("*73", "*73", "0215550", "0215550", "Forward"), "0215550", "*73", "*۷۳", true},
        {"number without label", code("*74", "*74", "0215550", "", "Forward"), "0215550", "*74", "*۷۴", true},
        {"neither: the description", code("*75", "*75", "", "", "Pick up a call"), "Pick up a call", "*75", "*۷۵", true},
        {"a number follows", code("*21", "*21 + number", "", "", "Forward"), "Forward", "*21 + number", "*۲۱ + شماره", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(phoneCodeSubtitle(r.code), r.subtitle) << r.name;
        EXPECT_EQ(phoneCodeTag(r.code), r.tag) << r.name;
        {
            // The block ends the Persian before the next row's tag is checked in English.
            Language fa(l10n::AppLanguage::fa);
            EXPECT_EQ(phoneCodeTag(r.code), r.tagFa) << r.name;
        }
        EXPECT_EQ(phoneCodeDials(r.code, true), r.dials) << r.name;
        // With the second argument false even a complete code does not dial.
        EXPECT_FALSE(phoneCodeDials(r.code, false)) << r.name;
    }
}

TEST(SettingsHome, PagesSubtitleAndBadge)
{
    const auto ids = [](const QList<SettingsPage>& pages) {
        QStringList out;
        for (const SettingsPage& p : pages)
            out << p.id;
        return out;
    };
    EXPECT_EQ(ids(homePages(false, false)), QStringList({"calls", "display", "connection", "about"}));
    // The first flag adds voicemail and the second codes, each in a fixed place between calls and
    // display.
    EXPECT_EQ(ids(homePages(true, true)), QStringList({"calls", "voicemail", "codes", "display", "connection", "about"}));
    EXPECT_EQ(ids(homePages(false, true)), QStringList({"calls", "codes", "display", "connection", "about"}));
    // The account page is found by its id although the lists above do not hold it.
    EXPECT_EQ(settingsPage("account")->title, "Account");
    EXPECT_FALSE(settingsPage("devices"));

    // The invisible marks U+2068 and U+2069 around the name isolate its writing direction, so that
    // a right-to-left name cannot reorder the text after it.
    EXPECT_EQ(accountSubtitle(QStringLiteral("Acme"), "204", 1), u"\u2068Acme\u2069 · Ext. 204"_s);
    // A count of 0 reads like one line and shows the extension; from two on the count takes its
    // place.
    EXPECT_EQ(accountSubtitle(QStringLiteral("Acme"), "204", 0), u"\u2068Acme\u2069 · Ext. 204"_s);
    EXPECT_EQ(accountSubtitle(QStringLiteral("Acme"), "204", 3), u"\u2068Acme\u2069 · 3 lines"_s);
    EXPECT_EQ(accountSubtitle(std::nullopt, "204", 1), "Ext. 204");
    // An empty name inside the optional counts as no name, so no separator is left at the front.
    EXPECT_EQ(accountSubtitle(QString(), "204", 2), "2 lines");
    {
        Language fa(l10n::AppLanguage::fa);
        EXPECT_EQ(accountSubtitle(QStringLiteral("Acme"), "204", 3), u"\u2068Acme\u2069 · ۳ خط"_s);
    }

    using R = sip::RegistrationStatus;
    EXPECT_EQ(connectionBadge(std::nullopt), 1);
    EXPECT_EQ(connectionBadge(R::unregistered), 1);
    EXPECT_EQ(connectionBadge(R::failed), 1);
    // Registering is still under way and raises no badge; having no status at all does.
    EXPECT_EQ(connectionBadge(R::registering), 0);
    EXPECT_EQ(connectionBadge(R::registered), 0);
}
