// Global search: folding and the hit rule, which sources a text reaches, the groups with their
// order and limits, and the rows they make.
#include "features/shell/search_rules.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::shell::search;

namespace {

// Runs the search rules on plain values, with no container and nothing loading. A text goes
// through makeQuery into a folded query, searchGroups runs that over a Sources struct, and shown
// flattens the resulting groups into one string a table row can compare. office() assembles the
// shared data from the small record builders. Tests that need other data change their own copy
// before searching, so no state passes from one test to the next.
api::Colleague person(const QString& name, const QString& ext)
{
    api::Colleague c;
    c.displayName = name;
    c.extension = ext;
    c.username = name.toLower();
    return c;
}

// A missed call here is an inbound one that was not answered; the others are outbound and
// answered. All records share one start time, so differing times cannot explain the row order the
// tests expect.
api::CallRecord callFrom(const QString& id, const QString& number, bool missed = false)
{
    api::CallRecord c;
    c.id = id;
    c.number = number;
    c.direction = missed ? api::CallRecordDirection::inbound : api::CallRecordDirection::outbound;
    c.answered = !missed;
    c.startedAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    return c;
}

api::Voicemail voicemail(const QString& id, const QString& name, const QString& number, const QString& share)
{
    api::Voicemail v;
    v.id = id;
    v.callerName = name;
    v.callerNumber = number;
    v.shareId = share;
    return v;
}

// A small office: the user is Sara (204).
Sources office()
{
    Sources s;
    s.ownExtension = QStringLiteral("204");
    // Nima's extension has a separator on purpose. As text it has no "55", but its digits 0915512
    // do, which tells a digit match from a text match.
    s.people = {person(u"Sara Kamali"_qs, "204"), person(u"کاوه رضایی"_qs, "210"), person(u"Ali Yazdi"_qs, "215"),
        person(u"Nima"_qs, "0915-512")};
    const QMap<QString, QString> names{{"210", u"کاوه رضایی"_qs}, {"215", "Ali Yazdi"}};
    // The map is captured by value because this function is still called after office() has
    // returned. It names only 210 and 215; other numbers give nullopt, and their calls go without
    // a directory name.
    s.nameOf = [names](const QString& n) -> std::optional<QString> {
        if (auto it = names.constFind(n); it != names.constEnd())
            return *it;
        return std::nullopt;
    };
    // The key compares the last nine digits, so +98 and 0 forms are one caller.
    s.numberKey = [](const QString& n) {
        QString d;
        for (QChar c : n)
            if (c.isDigit())
                d += c;
        // +989121110000 has the digits 989121110000 and 09121110000 is already bare digits; the
        // last nine of both are 121110000. A short extension such as 215 is its own key.
        return d.right(9);
    };
    // h1 and h2 are one caller under numberKey, h3 goes to a colleague nameOf knows, and h4 has a
    // number with "55" in it that nobody is named for.
    s.history = {callFrom("h1", "+989121110000", true), callFrom("h2", "09121110000"), callFrom("h3", "215"),
        callFrom("h4", "02155550000")};
    // v2 has neither a name nor a share ID, so its row has to fall back on the number for a title.
    s.voicemail = {voicemail("v1", "Reza", "02144440000", "ABQ7"), voicemail("v2", "", "0912555", "")};
    s.chats = {ChatItem{"c1", "Team", u"جلسه ساعت ۵"_qs, "ali"}};
    s.feedback = {FeedbackItem{"f1", "FB77", "", {}}};
    return s;
}

// "Group: title, title | Group: ..."
QString shown(const QList<Group>& groups)
{
    QStringList out;
    for (const Group& g : groups) {
        QStringList titles;
        // An empty title is printed as "-", so a row without one still shows in the string and
        // cannot be taken for a missing row.
        for (const Row& r : g.rows)
            titles << (r.title.isEmpty() ? "-" : r.title);
        out << g.title + ": " + titles.join(", ");
    }
    return out.join(" | ");
}

} // namespace

TEST(SearchFold, FoldsCaseDigitsAndArabicLetters)
{
    // Folding lowers Ü to ü but keeps the mark: letters are not reduced to plain Latin ones.
    EXPECT_EQ(fold(u"ABC ۱۲۳ ٤٥ يك Ük"_qs), u"abc 123 45 یک ük"_qs);
    // Three forms come from one text: typed is only trimmed and keeps its Persian digits, folded
    // is what gets compared, and digits holds the folded text's digits alone.
    const Query q = makeQuery(u"  Ali ۲۱ "_qs);
    EXPECT_EQ(q.typed, u"Ali ۲۱"_qs);
    EXPECT_EQ(q.folded, "ali 21");
    EXPECT_EQ(q.digits, "21");
}

TEST(SearchHit, Rule)
{
    struct Row {
        const char* name;
        QString query;
        QString field;
        bool hit;
    };
    // The digit rule starts at two digits. "55" is also looked for in the field's bare digits, so
    // 0915-512, read as 0915512, is a hit while "56" is not. "5-5" is reduced to 55 first. A
    // single digit has to stand in the text itself.
    const Row rows[] = {
        {"empty query hits nothing", "", "anything", false},
        {"blank query hits nothing", "   ", "anything", false},
        {"case-insensitive", "ALI", "Ali Yazdi", true},
        {"Arabic kaf finds Persian kaf", u"ك"_qs, u"کاوه"_qs, true},
        {"Arabic yeh finds Persian yeh", u"رضاي"_qs, u"رضایی"_qs, true},
        {"Persian digits find Latin digits", u"۲۱۰"_qs, "210", true},
        {"Latin digits find Persian digits", "210", u"داخلی ۲۱۰"_qs, true},
        {"one digit: only the text itself", "5", "0915-512", true},
        {"one digit not in the text", "7", "0915-512", false},
        {"two digits: the field's digits", "55", "0915-512", true},
        {"digits of the query across separators", "5-5", "0915-512", true},
        {"digits that are not there", "56", "0915-512", false},
        {"no match", "zed", "Ali Yazdi", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(hits(makeQuery(r.query), r.field), r.hit) << r.name;
}

TEST(SearchQuery, CallIdAndHistorySearch)
{
    EXPECT_EQ(historySearchOf(makeQuery("12")), std::nullopt);
    // Digits are counted, not characters: "1-2" is three characters long but has two digits, while
    // "ab 1 2 3" qualifies and is sent as 123.
    EXPECT_EQ(historySearchOf(makeQuery("1-2")), std::nullopt);
    EXPECT_EQ(historySearchOf(makeQuery("123")), "123");
    EXPECT_EQ(historySearchOf(makeQuery(u"۰۹۱"_qs)), "091");
    EXPECT_EQ(historySearchOf(makeQuery("ab 1 2 3")), "123");
    EXPECT_EQ(callIdOf(" 1712345678.42 "), "1712345678.42");
    EXPECT_EQ(callIdOf(u"۱۷۱۲۳۴۵۶۷۸.۴۲"_qs), "1712345678.42");
    // The form with a dot is not enough: five digits before it are too few for a call ID.
    EXPECT_EQ(callIdOf("17123.42"), std::nullopt);
}

TEST(SearchGroups, WhatEachTextFinds)
{
    struct Row {
        const char* name;
        QString text;
        QString expected;
    };
    // For "ali" the call h3 is found through the name nameOf gives 215. The chat's last value is
    // "ali" as well, yet no Chats group is expected, so that value is not searched.
    const Row rows[] = {
        {"empty finds nothing", "", ""},
        {"a colleague by name", "ali", "Contacts: Ali Yazdi | Calls: Ali Yazdi"},
        {"Arabic kaf finds the Persian name", u"ك"_qs, u"Contacts: کاوه رضایی"_qs},
        {"Persian digits find the extension", u"۲۱۰"_qs, u"Contacts: کاوه رضایی"_qs},
        {"the user is never listed", "sara", ""},
        {"nor by the own extension", "204", ""},
        {"two digits search the digits of fields", "55",
            "Contacts: Nima | Calls: 02155550000 | Voicemail: 0912555"},
        {"one number's calls make one row; a missed call keeps its number", "9121110", "Calls: +989121110000"},
        {"voicemail by share id, any case", "abq7", "Voicemail: Reza"},
        {"not by part of the share id", "abq", ""},
        {"feedback only by its whole share id", "fb77", "Feedback: -"},
        {"a chat by its last message", u"ساعت"_qs, "Chats: Team"},
    };
    const Sources s = office();
    for (const Row& r : rows)
        EXPECT_EQ(shown(searchGroups(makeQuery(r.text), s)), r.expected) << r.name;
}

TEST(SearchGroups, CallIdHitStandsFirst)
{
    Sources s = office();
    s.callById = callFrom("1712345678.42", "02155550000");
    // This call has the same number as the looked-up one, but the typed ID is not in it, so only
    // the lookup's row is left.
    s.history = {callFrom("h9", "02155550000")};
    const auto groups = searchGroups(makeQuery("1712345678.42"), s);
    // ASSERT ends the test here on a wrong size, because the lines after it index into the list.
    ASSERT_EQ(groups.size(), 1);
    ASSERT_EQ(groups[0].rows.size(), 1);
    EXPECT_EQ(groups[0].rows[0].id, "1712345678.42");

    // Its number does not stop a later row with the same number.
    s.history = {callFrom("h9", "1712345678.42")};
    const auto again = searchGroups(makeQuery("1712345678.42"), s);
    ASSERT_EQ(again[0].rows.size(), 2);
    EXPECT_EQ(again[0].rows[0].id, "1712345678.42");
    EXPECT_EQ(again[0].rows[1].id, "h9");

    // A text that is no call ID never shows the lookup's call.
    EXPECT_TRUE(searchGroups(makeQuery("zzz"), s).isEmpty());
}

TEST(SearchGroups, HistorySearchFromThreeDigits)
{
    Sources s = office();
    // With the loaded history empty, a Calls row can only come from historySearch.
    s.history = {};
    s.historySearch = {callFrom("s1", "03100001"), callFrom("s2", "0310-0001"), callFrom("s3", "03199")};
    // The server's answer is its own match: it is not filtered again, only made one row a number.
    EXPECT_EQ(shown(searchGroups(makeQuery("031"), s)), "Calls: 03100001, 03199");
    // The answer is still in the sources, but a text with two digits must not use it.
    EXPECT_EQ(shown(searchGroups(makeQuery("03"), s)), "");
}

TEST(SearchGroups, SixRowsAGroupAndTheRowsThemselves)
{
    Sources s = office();
    s.people.clear();
    s.history.clear();
    // Nine of each, more than a group may show. The phone numbers differ in their last digit, so
    // numberKey keeps them as nine parties, and only the first call is missed.
    for (int i = 0; i < 9; ++i) {
        s.people << person(QStringLiteral("Mina %1").arg(i), QStringLiteral("30%1").arg(i));
        s.history << callFrom(QStringLiteral("m%1").arg(i), QStringLiteral("0912000000%1").arg(i), i == 0);
    }
    const auto groups = searchGroups(makeQuery("mina"), s);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].rows.size(), rowsPerGroup);
    // The limit cuts the end of the list and keeps the source's order, so the sixth row is the
    // sixth person.
    EXPECT_EQ(groups[0].rows[5].title, "Mina 5");

    const auto calls = searchGroups(makeQuery("0912000000"), s);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].rows.size(), rowsPerGroup);

    const Row& contact = groups[0].rows[0];
    EXPECT_EQ(contact.kind, RowKind::contact);
    EXPECT_EQ(contact.subtitle, "300");
    EXPECT_EQ(contact.callNumber, "300");
    // The picture is looked up by username, which person() makes by lowering the whole display
    // name.
    EXPECT_EQ(contact.avatarUser, "mina 0");

    const Row& missed = calls[0].rows[0];
    EXPECT_EQ(missed.kind, RowKind::call);
    EXPECT_TRUE(missed.missed);
    EXPECT_FALSE(missed.named);
    EXPECT_EQ(missed.callNumber, "09120000000");
    EXPECT_FALSE(calls[0].rows[1].missed);
}

TEST(SearchGroups, CallTitles)
{
    Sources s = office();
    api::CallRecord named = callFrom("n1", "215");
    named.originName = QStringLiteral("Front desk");
    api::CallRecord origin = callFrom("n2", "0217777");
    origin.originName = QStringLiteral("Front desk");
    s.history = {named, origin};
    const auto groups = searchGroups(makeQuery("front"), s);
    ASSERT_EQ(groups.size(), 1);
    // The directory's name stands in for the origin name: a call to a colleague is not found by
    // the origin name it came with.
    ASSERT_EQ(groups[0].rows.size(), 1);
    EXPECT_EQ(groups[0].rows[0].title, "Front desk");
    // An origin name can be the title without making the row named; that flag stays for names the
    // directory gives, as for 215 below.
    EXPECT_FALSE(groups[0].rows[0].named);
    const auto byNumber = searchGroups(makeQuery("215"), s);
    EXPECT_EQ(shown(byNumber), "Contacts: Ali Yazdi | Calls: Ali Yazdi");
    EXPECT_TRUE(byNumber[1].rows[0].named);
}
