// The directory: which colleagues are listed, how a row reads, what an empty list says and a
// row's menu (table cases), and the section's model against the local server: the user's own
// extension is left out, the "Available" filter, a colleague's status change reaching the marks
// through the server's events, the row menu's actions and a pull that waits for the answer.
#include "core/data/data_providers.h"
#include "core/l10n/app_language.h"
#include "features/directory/directory_model.h"
#include "features/directory/directory_rules.h"
#include "provider_test_support.h"

#include "wait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::directory;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using api::Presence;

namespace {

// Without a username the colleague has no account to chat with, which is what removes the Message
// entry from the row menu.
api::Colleague person(const QString& name, const QString& ext, Presence presence, const QString& username = {})
{
    api::Colleague c;
    c.displayName = name;
    c.extension = ext;
    c.presence = presence;
    c.username = username;
    return c;
}

// The order matters: the cases below expect indexes into this list. It is deliberately not sorted
// by extension (105 comes before 104), so a result that had been sorted would be noticed.
const QList<api::Colleague> people{
    person(u"Sara Ahmadi"_s, u"101"_s, Presence::available),
    person(u"Reza Karimi"_s, u"102"_s, Presence::busy),
    person(u"Neda Moradi"_s, u"105"_s, Presence::offline),
    person(u"Ali Rezaei"_s, u"104"_s, Presence::unknown),
    person(u"علی کریمی"_s, u"210"_s, Presence::dnd),
    person(u"Maryam Hosseini"_s, u"103"_s, Presence::available),
    person(u"Omid Tehrani"_s, u"106"_s, Presence::ringing),
    person(u"Parisa Jafari"_s, u"107"_s, Presence::occupied),
};

TEST(DirectoryRules, ListsInTheServerOrderWithoutTheOwnExtension)
{
    struct Case {
        const char* name;
        QStringList own;
        bool availableOnly;
        QString query;
        QList<int> rows;
    } cases[] = {
        {"everyone but the user", {u"101"_s}, false, u""_s, {1, 2, 3, 4, 5, 6, 7}},
        {"signed out drops nobody", {}, false, u""_s, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"available drops only the offline and the unknown", {u"101"_s}, true, u""_s, {1, 4, 5, 6, 7}},
        {"a word's start", {}, false, searchKey(u"rez"_s), {1, 3}},
        {"not inside a word", {}, false, searchKey(u"eza"_s), {}},
        {"the whole name without blanks", {}, false, searchKey(u"REZA K"_s), {1}},
        {"inside the extension", {}, false, u"05"_s, {2}},
        {"Persian digits find extensions", {}, false, searchKey(u"۲۱"_s), {4}},
        {"Arabic letter forms find Persian names", {}, false, searchKey(u"علي"_s), {4}},
        {"search with available", {}, true, searchKey(u"rez"_s), {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visibleRows(people, c.own, c.availableOnly, c.query), c.rows) << c.name;
}

// The presence decides, live or not: without live presence the server reports everyone as
// unknown, and "Available" then hides them.
TEST(DirectoryRules, AvailableKeepsEveryoneWhoCanBeReached)
{
    // Being reachable is wider than being free: someone busy, ringing or in "do not disturb" is
    // kept, and only the offline and unknown presences are dropped.
    const struct {
        Presence presence;
        bool kept;
    } cases[] = {
        {Presence::available, true},
        {Presence::occupied, true},
        {Presence::busy, true},
        {Presence::dnd, true},
        {Presence::ringing, true},
        {Presence::offline, false},
        {Presence::unknown, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keptByAvailable(c.presence), c.kept) << int(c.presence);
}

TEST(DirectoryRules, TheSubtitleTellsPresenceOnlyWhileLive)
{
    // The second argument says whether presence is live and the third is its label. Either one
    // missing leaves the bare extension, without a dangling separator.
    const api::Colleague reza = person(u"Reza Karimi"_s, u"102"_s, Presence::busy);
    EXPECT_EQ(rowSubtitle(reza, true, u"Busy"_s), u"Ext. 102 · Busy"_s);
    EXPECT_EQ(rowSubtitle(reza, true, u""_s), u"Ext. 102"_s) << "unknown presence while live";
    EXPECT_EQ(rowSubtitle(reza, false, u"Busy"_s), u"Ext. 102"_s);
    // The language is shared by the whole process, so it has to be set back to English before the
    // test ends; otherwise later tests that compare English texts would read Persian ones. The
    // digits of the extension are localised too, not only the word.
    l10n::setCurrentLanguage(l10n::AppLanguage::fa);
    EXPECT_EQ(rowSubtitle(reza, false, u""_s), u"داخلی ۱۰۲"_s);
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
}

TEST(DirectoryRules, AnEmptyListSaysWhy)
{
    // `anyone` is decided before the search text is applied and takes priority: with nobody to
    // search among, the title must not blame the query.
    struct Case {
        const char* name;
        bool anyone, searching;
        const char* title;
    } cases[] = {
        {"no colleague at all, or none the filter leaves", false, false, "No colleagues yet"},
        {"no colleague, whatever is typed", false, true, "No colleagues yet"},
        {"a search that matches nobody", true, true, "No matches"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(emptyText(c.anyone, c.searching).title, QString::fromLatin1(c.title)) << c.name;
}

TEST(DirectoryRules, TheRowMenuOffersAChatOnlyWithAnAccount)
{
    using A = MenuEntry::Action;
    // Entries are compared as a whole and in order, so a changed label, icon or position fails
    // here as well as a changed action.
    const QList<MenuEntry> withChat{{u"Call"_s, u"phone"_s, A::call}, {u"Message"_s, u"chat-bubble"_s, A::message},
        {u"Copy extension"_s, u"copy"_s, A::copy}};
    EXPECT_EQ(rowMenu(person(u"Reza Karimi"_s, u"102"_s, Presence::busy, u"reza"_s)), withChat);
    const QList<MenuEntry> withoutChat{{u"Call"_s, u"phone"_s, A::call}, {u"Copy extension"_s, u"copy"_s, A::copy}};
    EXPECT_EQ(rowMenu(person(u"Front desk"_s, u"120"_s, Presence::available)), withoutChat);
}

TEST(DirectoryRules, TheModelsPresenceIsTheKitsPresence)
{
    // Rows hand the kit their colleague's presence by its number in the enum.
    for (const char* name : {"available", "occupied", "busy", "dnd", "ringing", "offline", "unknown", "away"}) {
        const api::Presence read = api::presenceOf(QJsonObject{{"presence", name}});
        EXPECT_EQ(kitPresence(read), widgets::presenceFromName(QString::fromLatin1(name))) << name;
    }
}

// Each test starts signed in with the directory already listed, because SetUp() waits for the
// rows; a failed wait there ends the test before its body runs. The helpers read the model through
// its roles, as a view would.
class DirectoryAgainstServer : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        f.signIn(server().address(), server().signIn());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.listState() == widgets::ListState::Rows; }, 10000));
    }
    QStringList column(int role)
    {
        QStringList out;
        for (int i = 0; i < model.rowCount(); ++i)
            out << model.data(model.index(i), role).toString();
        return out;
    }
    // An extension that is not listed gives an empty string, so a caller that polls just sees a
    // mismatch while the row is absent.
    QString presenceOf(const QString& extension)
    {
        const QStringList exts = column(DirectoryModel::extensionRole);
        const int i = int(exts.indexOf(extension));
        return i < 0 ? QString() : model.data(model.index(i), DirectoryModel::presenceRole).toString();
    }

    // The real event stream is needed by the test in which another user's status change must
    // arrive without a reload.
    ProviderFixture f{ProviderFixture::Stream::real};
    // Declared after the fixture because it holds a pointer to the fixture's container: it is
    // built second and destroyed first.
    DirectoryModel model{&f.c};
};

TEST_F(DirectoryAgainstServer, ListsColleaguesAndFiltersTheAvailable)
{
    EXPECT_EQ(column(DirectoryModel::extensionRole), (QStringList{u"102"_s, u"103"_s, u"104"_s, u"105"_s}))
        << "the user's own 101 is left out";
    EXPECT_EQ(model.emptyTitle(), QString());
    // The sample's colleagues are busy, in "do not disturb" (by hand), ringing and offline.
    model.setAvailableOnly(true);
    // Only 105, who is offline, leaves the list; the colleague in "do not disturb" stays.
    EXPECT_EQ(column(DirectoryModel::extensionRole), (QStringList{u"102"_s, u"103"_s, u"104"_s}));
    model.setAvailableOnly(false);
    model.setQuery(u"mar"_s);
    EXPECT_EQ(column(DirectoryModel::displayNameRole), QStringList{u"Maryam Hosseini"_s});
    model.setQuery(u"zzz"_s);
    EXPECT_EQ(model.emptyTitle(), u"No matches"_s);
    model.setQuery(u""_s);
    EXPECT_EQ(model.listState(), widgets::ListState::Rows);
}

// "Available" is offered also while presence is not live, and then hides the colleagues whose
// presence is unknown; when it hides everyone the list says there are no colleagues, while the
// filter stays chosen and the search field stays.
TEST_F(DirectoryAgainstServer, AvailableWithoutLivePresence)
{
    const auto entry = [](const char* ext, const char* presence) {
        return QJsonObject{{"extensionId", QString::fromLatin1(ext).toInt()}, {"extension", ext},
            {"username", QString::fromLatin1("u") + ext}, {"displayName", QString::fromLatin1("Ext ") + ext},
            {"presence", presence}};
    };
    // Each scripted answer is limited to one request, so it has to be set up anew before the
    // reload() that should receive it.
    const auto reply = [&](QJsonArray people) {
        server().script({{"path", "/api/phone/directory"}, {"times", 1},
            {"json", QJsonObject{{"live", false}, {"people", people}}}});
    };
    // The flush lets the container act on the reload before loading is checked. Without it the
    // wait could end at once, on the state left by the previous load.
    const auto reload = [&] {
        model.reload();
        f.c.flush();
        KIVO_WAIT_FOR(!f.c.read(data::directoryProvider).isLoading());
    };
    // A star marks the chosen option, so one list comparison checks the labels, their order and
    // the selection.
    const auto offered = [&] {
        QStringList out;
        for (const QVariant& o : model.filterOptions())
            out << o.toMap().value(u"label"_s).toString() + (o.toMap().value(u"selected"_s).toBool() ? u"*"_s : u""_s);
        return out;
    };
    // The answer includes the user's own 101. With the filter on, 102 (unknown) and 105 (offline)
    // go as well, which leaves 104.
    reply({entry("101", "unknown"), entry("102", "unknown"), entry("104", "busy"), entry("105", "offline")});
    reload();
    EXPECT_EQ(offered(), (QStringList{u"Everyone*"_s, u"Available"_s}));
    model.setAvailableOnly(true);
    EXPECT_EQ(offered(), (QStringList{u"Everyone"_s, u"Available*"_s}));
    EXPECT_EQ(column(DirectoryModel::extensionRole), QStringList{u"104"_s});

    // Nobody in this answer can be reached, so the filter that is still on leaves no row at all.
    reply({entry("102", "unknown"), entry("105", "offline")});
    reload();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.emptyTitle(), u"No colleagues yet"_s);
    EXPECT_TRUE(model.availableOnly());
    EXPECT_TRUE(model.searchable()) << "the search field stays while the filter hides everyone";
    // The query changes nothing while the filter already hides everyone. Once the filter is off,
    // 102 and 105 are there to be searched and the same "zzz" gives "No matches".
    model.setQuery(u"zzz"_s);
    EXPECT_EQ(model.emptyTitle(), u"No colleagues yet"_s);
    model.setAvailableOnly(false);
    EXPECT_EQ(model.emptyTitle(), u"No matches"_s);
}

TEST_F(DirectoryAgainstServer, TheRowMenuActsOnTheListedColleague)
{
    QStringList labels;
    for (const QVariant& e : model.menu(u"102"_s))
        labels << e.toMap().value(u"label"_s).toString();
    EXPECT_EQ(labels, (QStringList{u"Call"_s, u"Message"_s, u"Copy extension"_s}));
    EXPECT_EQ(model.menuTitle(u"102"_s), u"Reza Karimi · Ext. 102"_s);
    // The menu is looked up by extension among the listed rows, so an extension left out of the
    // list has no entries to act on.
    EXPECT_TRUE(model.menu(u"101"_s).isEmpty()) << "the user's own extension is not listed";

    // The spy records only signals sent after it is created, so it has to exist before run().
    QSignalSpy toasts(&model, &DirectoryModel::toast);
    model.run(u"103"_s, u"copy"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"103"_s);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0][0].toString(), u"Extension copied"_s);
    EXPECT_EQ(toasts[0][1].toMap(), QVariantMap());
}

TEST_F(DirectoryAgainstServer, APullWaitsForTheDirectory)
{
    // A slow answer, so the pull is seen waiting for it; a failed one ends the pull as well.
    server().script({{"path", "/api/phone/directory"}, {"delay", 1}, {"status", 500}, {"json", QJsonObject{{"error", "Down."}}}});
    bool done = false;
    // The loading state is captured inside the callback. Read after the wait, it would be false
    // even if the callback had come too early.
    bool doneWhileLoading = false;
    model.refresh([&] {
        done = true;
        doneWhileLoading = f.c.read(data::directoryProvider).isLoading();
    });
    f.c.flush();
    // These two checks see the middle of the pull: the request is under way and the callback has
    // not run yet.
    EXPECT_TRUE(f.c.read(data::directoryProvider).isLoading());
    EXPECT_FALSE(done);
    KIVO_WAIT_FOR(done);
    EXPECT_FALSE(doneWhileLoading);
    EXPECT_EQ(model.listState(), widgets::ListState::Rows) << "the last list stays";
}

TEST_F(DirectoryAgainstServer, AColleaguesStatusChangeUpdatesTheMarks)
{
    // Starting from busy proves that the later "dnd" comes from the change made here and not from
    // the sample data.
    EXPECT_EQ(presenceOf(u"102"_s), u"busy"_s);
    // A second client signs in as the colleague, so the change can reach the model only by way of
    // the server.
    auto other = client(server().signIn(u"reza"_s, u"reza-pass-7310"_s));
    ASSERT_TRUE(await<api::Done>([&](auto done) { other->setStatus(u"dnd"_s, 30, done); }).value());
    // The server tells every stream; the topic settles on the fake clock.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        f.clock->advance(400ms);
        f.c.flush();
        return presenceOf(u"102"_s) == u"dnd"_s;
    }, 10000));
}

TEST_F(DirectoryAgainstServer, AFailedFirstLoadShowsTheMessageAndAFailedReloadKeepsTheList)
{
    // No "times" here, unlike the single answers above: the failure has to last for the reload and
    // again for the second fixture's first load.
    server().script({{"path", "/api/phone/directory"}, {"status", 500}, {"json", QJsonObject{{"error", "Down."}}}});
    model.reload();
    f.c.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.c.read(data::directoryProvider).isLoading(); }, 5000));
    EXPECT_EQ(model.listState(), widgets::ListState::Rows) << "the last list stays";
    EXPECT_EQ(model.rowCount(), 4);

    // A new container has no earlier list to fall back on, so the same failure now shows as Failed
    // with the server's message.
    ProviderFixture fresh;
    fresh.signIn(server().address(), server().signIn());
    DirectoryModel first(&fresh.c);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.listState() == widgets::ListState::Failed; }, 5000));
    EXPECT_EQ(first.failure(), u"Down."_s);
    EXPECT_FALSE(first.searchable()) << "nobody to search for";
}

} // namespace
