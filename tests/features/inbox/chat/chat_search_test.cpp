// Search marks in a message body, with Arabic and Persian letter forms taken as one, and the
// search among the loaded messages when the server has none.
#include "features/inbox/chat/chat_search.h"

#include <gtest/gtest.h>

using namespace kivo::inbox;

// A run is a piece of the body with a flag that says whether it matched, and the runs joined in
// order give the body back unchanged. Letter case and the Arabic and Persian forms are levelled
// for the comparison alone, so the expected pieces keep the body's own letters: "sync" finds and
// returns "Sync".
TEST(ChatSearch, MarkedRuns)
{
    struct Row {
        const char* name;
        QString body, query;
        QList<TextRun> expected;
    };
    const Row rows[] = {
        {"no query: the body as it is", "Hello there", "", {{"Hello there", false}}},
        {"no match", "Hello there", "bye", {{"Hello there", false}}},
        {"case is ignored, the body keeps its own", "Meet at the Sync", "sync", {{"Meet at the ", false}, {"Sync", true}}},
        {"every occurrence", "ab ab", "ab", {{"ab", true}, {" ", false}, {"ab", true}}},
        {"Arabic yeh in the query finds Persian yeh", u"کی میای؟"_qs, u"مي"_qs, {{u"کی "_qs, false}, {u"می"_qs, true}, {u"ای؟"_qs, false}}},
        {"Persian keheh in the query finds Arabic kaf", u"كتاب"_qs, u"کتا"_qs, {{u"كتا"_qs, true}, {u"ب"_qs, false}}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(markedRuns(r.body, r.query), r.expected) << r.name;
}

// Message 5 is in both lists, so this settles which copy is searched. The newest page's copy
// replaces the paged one before matching: "edited" lacks the word, so the old text's "Report" must
// not bring 5 back. That leaves 6 and 1, newest first.
TEST(ChatSearch, LoadedMessagesNewestFirstWithTheNewestPagesCopy)
{
    auto msg = [](qint64 id, const char* body) {
        ChatMessage m;
        m.id = id;
        m.body = QString::fromUtf8(body);
        return m;
    };
    const QList<ChatMessage> paged{msg(1, "the report"), msg(2, "lunch?"), msg(5, "old copy of the Report")};
    const QList<ChatMessage> latest{msg(5, "edited"), msg(6, "REPORT sent")};
    QList<qint64> ids;
    for (const ChatMessage& m : searchLoaded(paged, latest, QStringLiteral("report")))
        ids << m.id;
    EXPECT_EQ(ids, (QList<qint64>{6, 1}));
}

// User names are compared without case, against both the signed-in user and the directory, but the
// row keeps the message's own spelling for the picture: "Reza" takes version 7 from the colleague
// "reza". Someone absent from the directory gets version 0.
TEST(ChatSearch, ResultRowsNameTheSenderAndShowTheirPicture)
{
    auto msg = [](const char* sender, const char* name, bool inbound = false) {
        ChatMessage m;
        m.id = 1;
        m.sender = QString::fromUtf8(sender);
        m.senderName = QString::fromUtf8(name);
        m.body = QStringLiteral("body");
        m.inbound = inbound;
        return m;
    };
    kivo::api::Colleague reza;
    reza.username = QStringLiteral("reza");
    reza.avatarVersion = 7;
    const QDateTime now = QDateTime::currentDateTime();
    struct Row {
        const char* name;
        ChatMessage message;
        QString shownName, avatarUser;
        qint64 version;
    };
    const Row rows[] = {
        {"the user's own, whatever the case", msg("Sara", "Sara Ahmadi"), "You", "Sara", 0},
        {"a colleague, with the picture's version", msg("Reza", "Reza Karimi"), "Reza Karimi", "Reza", 7},
        {"no sender name: the user name", msg("neda", ""), "neda", "neda", 0},
        {"from outside: no picture to look up", msg("+989121234567", "", true), "+989121234567", "", 0},
    };
    for (const Row& r : rows) {
        // The directory holds reza alone, so the zero versions for "Sara" and "neda" are those of
        // users it does not list.
        const ChatSearchRow row = searchRow(r.message, QStringLiteral("sara"), {reza}, now);
        EXPECT_EQ(row.name, r.shownName) << r.name;
        EXPECT_EQ(row.avatarUser, r.avatarUser) << r.name;
        EXPECT_EQ(row.avatarVersion, r.version) << r.name;
    }
}
