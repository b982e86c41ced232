// The Inbox's rules as tables: reading feedback recordings and greetings from the server's
// JSON, the greeting codes, which voicemails and recordings the lists show, the mailbox choices
// of the filter menu, the shown segment and a voicemail card's lines.
#include "features/inbox/colleague_map.h"
#include "features/inbox/inbox_filters.h"
#include "features/inbox/voicemail/voice_card_actions.h"
#include "features/inbox/voicemail/voicemail_greetings.h"

#include "core/api/json_read.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace kivo::inbox {
namespace {

using namespace Qt::Literals::StringLiterals;

// Text that does not parse gives an empty object, so a slip in a literal below shows up as missing
// fields, not as a parse error.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

TEST(FeedbackData, ReadsRecordingsBoxesAndDefaults)
{
    // The first recording has every field that is checked, the second only an id and a status, to
    // show the defaults. The empty listener and the empty box are there on purpose: unlike a
    // recording, neither needs any field.
    const FeedbackData d = FeedbackData::fromJson(json(R"({
        "recordings": [
            {"id": "f1", "shareId": "S1", "boxId": "b1", "boxName": "Support", "flowName": "Survey",
             "createdAt": 1700000000.9, "duration": 12.7, "status": "new",
             "listenedBy": [{"at": 1700000100, "name": "Sara", "username": "sara"}, {}]},
            {"id": "f2", "status": "heard"}
        ],
        "boxes": [{"id": "b1", "name": "Support"}, {}]})"));
    ASSERT_EQ(d.recordings.size(), 2);
    const FeedbackItem& a = d.recordings[0];
    EXPECT_EQ(a.shareId, u"S1"_s);
    EXPECT_EQ(a.boxId, u"b1"_s);
    EXPECT_EQ(a.boxName, u"Support"_s);
    EXPECT_EQ(a.flowName, u"Survey"_s);
    EXPECT_EQ(a.createdAt.toSecsSinceEpoch(), 1700000000) << "fractions are cut";
    // 12.7 seconds becomes 12, cut like the time above; rounding would give 13.
    EXPECT_EQ(a.duration.count(), 12);
    EXPECT_TRUE(a.isNew);
    ASSERT_EQ(a.listenedBy.size(), 2);
    EXPECT_EQ(a.listenedBy[0].username, u"sara"_s);
    // The empty listener object stays in the list with default values instead of being dropped,
    // which is why the size above is 2.
    EXPECT_EQ(a.listenedBy[1].at.toSecsSinceEpoch(), 0);
    EXPECT_EQ(a.listenedBy[1].name, QString());

    const FeedbackItem& b = d.recordings[1];
    EXPECT_FALSE(b.isNew) << "only the status \"new\" is new";
    EXPECT_EQ(b.createdAt.toSecsSinceEpoch(), 0) << "a missing time is the epoch";
    // Checked apart from the seconds, because an epoch in UTC would give 0 there as well.
    EXPECT_EQ(b.createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_TRUE(b.shareId.isEmpty());
    EXPECT_TRUE(b.listenedBy.isEmpty());

    ASSERT_EQ(d.boxes.size(), 2);
    EXPECT_EQ(d.boxes[0].name, u"Support"_s);
    EXPECT_TRUE(d.boxes[1].id.isEmpty());

    const FeedbackData none = FeedbackData::fromJson(json(R"({"recordings": [{"id": "f1"}]})"));
    EXPECT_TRUE(none.boxes.isEmpty()) << "no \"boxes\": no box, so no Feedback segment";
}

TEST(FeedbackData, AnEntryOfTheWrongShapeFailsTheWholeLoad)
{
    // Each text has one thing wrong, so each case tests one check. A field may be missing, apart
    // from a recording's id, but a field that is present must have the right type.
    const char* cases[] = {
        R"({"recordings": [{"shareId": "S1"}]})",              // no id
        R"({"recordings": [{"id": 7}]})",                      // an id that is not text
        R"({"recordings": "none"})",                           // recordings not a list
        R"({"boxes": [{"id": "b1", "name": 3}]})",             // a box name that is not text
        R"({"recordings": [{"id": "f1", "duration": "9"}]})",  // a text where a number belongs
        R"({"recordings": [{"id": "f1", "listenedBy": {}}]})", // listeners not a list
        R"({"recordings": [{"id": "f1", "listenedBy": ["sara"]}]})",
    };
    // The exception leaves no partial result: one bad entry costs the caller the whole load, so a
    // list is never shown with entries silently left out.
    for (const char* c : cases)
        EXPECT_THROW(FeedbackData::fromJson(json(c)), api::FormatError) << c;
}

TEST(MailboxGreetings, ReadsFlagsOnlyFromTheJsonTrue)
{
    // The expected value is a whole MailboxGreetings compared with ==, so a field that is filled
    // by mistake fails the case too.
    struct Case {
        const char* name;
        const char* json;
        MailboxGreetings expected;
    };
    // The flags come in the order unavailable recorded, busy recorded, unavailable playable, busy
    // playable. Context, name and extension keep the struct's own defaults, so the cases without
    // them also require fromJson to agree with those defaults.
    const auto box = [](bool ur, bool br, bool up, bool bp) {
        MailboxGreetings m;
        m.mailbox = u"101"_s;
        m.unavailableRecorded = ur;
        m.busyRecorded = br;
        m.unavailablePlayable = up;
        m.busyPlayable = bp;
        return m;
    };
    // One kind is only recorded and the other only playable, so a reader that mixed up the kinds
    // or the two flags would not match.
    MailboxGreetings full = box(true, false, false, true);
    full.context = u"office"_s;
    full.name = u"Sara"_s;
    full.extension = u"101"_s;
    // A flag that is missing or has another type reads as false: the text "true" and the number 1
    // both count as not set, and neither fails the load.
    const Case cases[] = {
        {"every field", R"({"mailbox": "101", "context": "office", "name": "Sara", "extension": "101",
            "greetings": {"unavailable": {"recorded": true}, "busy": {"playable": true}}})", full},
        {"no greetings: defaults, context \"default\"", R"({"mailbox": "101"})", box(false, false, false, false)},
        {"a kind missing", R"({"mailbox": "101", "greetings": {"busy": {"recorded": true, "playable": true}}})",
            box(false, true, false, true)},
        {"a flag that is not the JSON true", R"({"mailbox": "101", "greetings": {"unavailable": {"recorded": "true", "playable": 1}}})",
            box(false, false, false, false)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailboxGreetings::fromJson(json(c.json)), c.expected) << c.name;

    // The tolerance ends at the flags. A mailbox or context that is not text, or a "greetings" or
    // kind entry that is not an object, throws.
    for (const char* wrong : {R"({"mailbox": 101})", R"({"context": ["a"]})", R"({"greetings": "none"})",
                              R"({"greetings": {"busy": true}})"})
        EXPECT_THROW(MailboxGreetings::fromJson(json(wrong)), api::FormatError) << wrong;
}

TEST(MailboxGreetings, KindsCodesAndClipIds)
{
    // The lists are compared in order, so unavailable has to come first.
    EXPECT_EQ(greetingKinds(), (QStringList{u"unavailable"_s, u"busy"_s}));
    EXPECT_EQ(greetingCode(u"unavailable"_s), u"*971"_s);
    EXPECT_EQ(greetingCode(u"busy"_s), u"*972"_s);
    // An unknown kind gets an empty code instead of falling back to one of the two real ones.
    EXPECT_EQ(greetingCode(u"other"_s), QString());

    // Only the busy greeting is recorded here, so the two flags differ and the checks below can
    // tell which one was read.
    MailboxGreetings m = MailboxGreetings::fromJson(json(R"({"mailbox": "101",
        "greetings": {"busy": {"recorded": true}}})"));
    // The id is put together from the context, the mailbox and the kind: "default", "101" and
    // "busy" here.
    EXPECT_EQ(greetingClipId(m, u"busy"_s), u"greeting-default-101-busy"_s) << "a missing context is \"default\"";
    EXPECT_TRUE(m.recorded(u"busy"_s));
    EXPECT_FALSE(m.recorded(u"unavailable"_s));
    EXPECT_FALSE(m.recorded(u"anything else"_s)) << "any other kind reads the unavailable flag";
}

// Builds a voicemail with just the fields the list rules look at. An empty mailbox stands for a
// voicemail that belongs to none, which the mailbox choices must leave out.
api::Voicemail vm(const char* id, bool isNew, const char* mailbox = "", const char* mailboxName = "")
{
    api::Voicemail v;
    v.id = QString::fromLatin1(id);
    v.isNew = isNew;
    v.mailbox = QString::fromLatin1(mailbox);
    v.mailboxName = QString::fromUtf8(mailboxName);
    return v;
}

// Joins the ids in list order, so one text comparison checks both which voicemails are listed and
// their order. An empty list gives an empty text.
QString ids(const QList<api::Voicemail>& list)
{
    QStringList out;
    for (const auto& v : list)
        out << v.id;
    return out.join(u',');
}

TEST(VoicemailList, FocusFoundAndFilters)
{
    // The four cover each pairing of new or heard with mailbox 101 or 102, so either filter alone
    // keeps two and both together keep one.
    const QList<api::Voicemail> all{vm("a", true, "101"), vm("b", false, "101"), vm("c", true, "102"), vm("d", false, "102")};
    struct Case {
        const char* name;
        VoicemailFilter filter;
        const char* expected;
        bool focusLine;
    };
    // A filter is written as new only, mailbox, focus, found. In the last case "a" passes both
    // filters, "b" is heard and "c" is in 102, while "d" fails both but stays as the found one,
    // giving "a,d" in the original order.
    const Case cases[] = {
        {"no filter", {}, "a,b,c,d", false},
        {"new only", {true, {}, {}, {}}, "a,c", false},
        {"one mailbox", {false, u"102"_s, {}, {}}, "c,d", false},
        {"both", {true, u"101"_s, {}, {}}, "a", false},
        {"a mailbox nobody has", {false, u"999"_s, {}, {}}, "", false},
        {"the focus alone, past the filters", {true, u"102"_s, u"b"_s, {}}, "b", true},
        {"a focus that is gone: the usual filters", {true, {}, u"zz"_s, {}}, "a,c", false},
        {"the found one past the filters, the rest obey", {true, u"101"_s, {}, u"d"_s}, "a,d", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(listedVoicemails(all, c.filter)), QString::fromLatin1(c.expected)) << c.name;
        // The focus line depends on the focused voicemail being in the full list, not just on a
        // focus being set: "zz" is set but matches nothing, so there is no line and the filters
        // apply again.
        EXPECT_EQ(focusShown(all, c.filter.focusId), c.focusLine) << c.name;
    }
}

TEST(FeedbackList, FoundAndFilters)
{
    const auto fb = [](const char* id, bool isNew, const char* box) {
        FeedbackItem f;
        f.id = QString::fromLatin1(id);
        f.isNew = isNew;
        f.boxId = QString::fromLatin1(box);
        return f;
    };
    // Box b2 has only a heard recording, so asking for new ones in b2 leaves nothing, as the last
    // case needs.
    const QList<FeedbackItem> all{fb("a", true, "b1"), fb("b", false, "b1"), fb("c", false, "b2")};
    struct Case {
        const char* name;
        FeedbackFilter filter;
        const char* expected;
    };
    // A filter is written as new only, box, found; there is no focus as voicemails have. With
    // {true, b1, c}, "a" passes, "b" is dropped as heard, and "c" stays although it is heard and
    // in b2.
    const Case cases[] = {
        {"no filter", {}, "a,b,c"},
        {"new only", {true, {}, {}}, "a"},
        {"one box", {false, u"b2"_s, {}}, "c"},
        {"the found one of another box, heard, still listed", {true, u"b1"_s, u"c"_s}, "a,c"},
        {"all filtered away", {true, u"b2"_s, {}}, ""},
    };
    for (const Case& c : cases) {
        QStringList out;
        for (const auto& f : listedFeedback(all, c.filter))
            out << f.id;
        EXPECT_EQ(out.join(u','), QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST(MailboxOptions, SortedAsTextLabelledByTheLastVoicemail)
{
    // Without a mailbox on any voicemail even the "All extensions" choice is left out, so the menu
    // has nothing to show for the group.
    EXPECT_TRUE(mailboxOptions({vm("a", true), vm("b", false)}).isEmpty()) << "no mailbox: no group";
    // Mailbox 201 comes twice with different names and must give one choice, labelled by the later
    // "Sara". The last voicemail has no mailbox and must add none.
    const QList<MailboxOption> got = mailboxOptions(
        {vm("a", true, "201", "Old name"), vm("b", true, "1002"), vm("c", true, "201", "Sara"), vm("d", true)});
    // As text "1002" sorts before "201", because "1" comes before "2"; sorted as numbers they
    // would swap. A mailbox without a name is labelled by its number alone. The first choice has
    // an empty mailbox, the value that leaves the voicemail filter open.
    const QList<MailboxOption> expected{{QString(), u"All extensions"_s}, {u"1002"_s, u"1002"_s}, {u"201"_s, u"201 · Sara"_s}};
    EXPECT_EQ(got, expected);
}

TEST(InboxSegments, AStoredFeedbackShowsAsVoicemailWithoutABox)
{
    using S = InboxSegment;
    // Only this pairing changes the segment. Chat without a box and voicemail with one stay as
    // stored.
    EXPECT_EQ(shownSegment(S::feedback, false), S::voicemail);
    EXPECT_EQ(shownSegment(S::feedback, true), S::feedback);
    EXPECT_EQ(shownSegment(S::chat, false), S::chat);
    EXPECT_EQ(shownSegment(S::voicemail, true), S::voicemail);
}

TEST(VoicemailCard, TitleAndSubtitle)
{
    // The extension wording is passed in as a function, so voicemailLines holds no such text
    // itself.
    const auto ext = [](const QString& m) { return u"Ext. "_s + m; };
    struct Case {
        const char* name;
        const char* callerName;
        const char* callerNumber;
        const char* label;
        const char* mailbox;
        const char* mailboxName;
        const char* title;
        const char* subtitle;
    };
    // The number appears once: it leads the subtitle when a name takes the title, and moves up to
    // the title when there is no name. Empty parts are skipped together with their separator, so
    // "0912" alone has no trailing dot.
    const Case cases[] = {
        {"named: the number leads the subtitle", "Reza", "0912", "", "101", "Sara", "Reza", "0912 · Ext. 101 · Sara"},
        {"no name: the number is the title", "", "0912", "Mobile", "101", "", "0912", "Mobile · Ext. 101"},
        {"no mailbox", "Reza", "0912", "", "", "", "Reza", "0912"},
        {"nothing known", "", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        api::Voicemail v = vm("x", false, c.mailbox, c.mailboxName);
        v.callerName = QString::fromLatin1(c.callerName);
        v.callerNumber = QString::fromLatin1(c.callerNumber);
        v.callerLabel = QString::fromLatin1(c.label);
        const VoicemailLines lines = voicemailLines(v, ext);
        EXPECT_EQ(lines.title, QString::fromLatin1(c.title)) << c.name;
        // Read as UTF-8 because the middle dot takes two bytes, which Latin-1 would turn into two
        // characters.
        EXPECT_EQ(lines.subtitle, QString::fromUtf8(c.subtitle)) << c.name;
    }
}

// What a card offers, as its menu and the two sides of its swipe.
TEST(VoiceCardActions, ExtrasFollowWhatTheCallerAndTheServerAllow)
{
    using A = VoiceAction;
    // Keeps only the actions, so these cases check choice and order; the labels have their own
    // test below.
    const auto actions = [](const QList<VoiceActionEntry>& list) {
        QList<A> out;
        for (const VoiceActionEntry& e : list)
            out.append(e.action);
        return out;
    };
    struct Case {
        const char* name;
        VoiceCardFacts facts;
        QList<A> extras;
    };
    // The facts are written as number, colleague, SMS possible, share id, new. Calling back needs
    // a number, a message also needs an outside caller and SMS, and copying needs a share id.
    const Case cases[] = {
        {"an outside caller where SMS can be sent", {"0912", false, true, "VM7", true}, {A::callBack, A::message, A::copyId}},
        {"a colleague is never texted", {"102", true, true, "", true}, {A::callBack}},
        {"no SMS channel", {"0912", false, false, "", true}, {A::callBack}},
        {"no number: neither call nor message", {"", false, true, "VM7", true}, {A::copyId}},
        {"nothing at all (a feedback recording without a share id)", {"", false, false, "", false}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(actions(voiceExtras(c.facts)), c.extras) << c.name;
        // The extras come first and the same three actions always follow, so even a card with no
        // known facts can be enlarged, marked and deleted.
        EXPECT_EQ(actions(voiceMenu(c.facts)), (c.extras + QList<A>{A::fullSize, A::toggleHeard, A::remove})) << c.name;
        EXPECT_EQ(actions(voiceTrailing(c.facts)), (QList<A>{A::toggleHeard, A::remove})) << c.name;
    }
}

TEST(VoiceCardActions, HeardOrNewAndAProtectedDelete)
{
    const VoiceCardFacts fresh{"0912", false, false, "", true};
    // A copy that differs only in isNew, so a change of label can come from nothing else.
    VoiceCardFacts heard = fresh;
    heard.isNew = false;
    // With a number but no SMS and no share id there is one extra, so the menu reads callBack,
    // fullSize, toggleHeard, remove and index 2 is the marker. Another extra in these facts would
    // shift it.
    EXPECT_EQ(voiceMenu(fresh)[2].label, "Mark as heard");
    EXPECT_EQ(voiceMenu(heard)[2].label, "Mark as new");
    // The swipe has no extras before the marker, so it sits at index 0, and its label is shorter
    // than the menu's.
    EXPECT_EQ(voiceTrailing(fresh)[0].label, "Heard");
    EXPECT_EQ(voiceTrailing(heard)[0].label, "New");
    const VoiceActionEntry remove = voiceTrailing(fresh)[1];
    EXPECT_TRUE(remove.destructive);
    EXPECT_TRUE(remove.noFullSwipe);
    EXPECT_TRUE(voiceMenu(fresh).last().destructive);
}

// Each person once, where they first appear, with their latest time: the same user name in
// another case is the same person; without a user name the name tells them apart.
TEST(ListenerFaces, EachPersonOnce)
{
    const auto at = [](qint64 t) { return QDateTime::fromSecsSinceEpoch(t); };
    // Sara's entries at 10 and 30 merge into "Sara@30": the first entry gives the name, the latest
    // the time. Reza's second entry is older, so 20 must stay and not be replaced by 5. The two
    // guests merge by name, while "Other" stays apart.
    const QList<Listener> heard{{at(10), "Sara", "sara"}, {at(20), "Reza", "reza"}, {at(30), "Sara A.", "SARA"},
        {at(5), "Reza", "reza"}, {at(40), "Guest", ""}, {at(50), "Guest", ""}, {at(60), "Other", ""}};
    QStringList got;
    for (const Listener& l : distinctListeners(heard))
        got << l.name + u'@' + QString::number(l.at.toSecsSinceEpoch());
    EXPECT_EQ(got, (QStringList{"Sara@30", "Reza@20", "Guest@50", "Other@60"}));
}

// A listener's face: the user's own picture for the user, else the colleague's, else none.
TEST(ListenerFaces, PictureVersions)
{
    api::Colleague reza;
    reza.username = "Reza";
    reza.avatarVersion = 7;
    // The colleague is stored as "Reza" but looked up as "reza" below, so the map must not depend
    // on case.
    const ColleagueMap colleagues = colleagueMap({reza});
    // The arguments are the listener's user name, the signed-in user's name, that user's picture
    // version and the colleagues. A result of 0 means no picture.
    EXPECT_EQ(photoVersionOf("sara", "Sara", 3, colleagues), 3);
    EXPECT_EQ(photoVersionOf("SARA", "sara", 0, colleagues), 0) << "the user without a picture";
    EXPECT_EQ(photoVersionOf("reza", "sara", 3, colleagues), 7);
    EXPECT_EQ(photoVersionOf("ali", "sara", 3, colleagues), 0);
    // Two empty names are equal, yet they must not count as the user: a listener without a user
    // name gets 0, not the user's version 3.
    EXPECT_EQ(photoVersionOf("", "", 3, colleagues), 0);
}

} // namespace
} // namespace kivo::inbox
