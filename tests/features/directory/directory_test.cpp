// The directory: which colleagues are listed and how a row reads (table cases), and the
// section's model against the local server: the user's own extension is left out, the
// "Available" filter, and a colleague's status change reaching the marks through the server's
// events.
#include "core/data/data_providers.h"
#include "core/l10n/app_language.h"
#include "features/directory/directory_model.h"
#include "features/directory/directory_rules.h"
#include "provider_test_support.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::directory;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using api::Presence;

namespace {

api::Colleague person(const QString& name, const QString& ext, Presence presence, const QString& username = {})
{
    api::Colleague c;
    c.displayName = name;
    c.extension = ext;
    c.presence = presence;
    c.username = username;
    return c;
}

const QList<api::Colleague> people{
    person(u"Sara Ahmadi"_s, u"101"_s, Presence::available),
    person(u"Reza Karimi"_s, u"102"_s, Presence::busy),
    person(u"Neda Moradi"_s, u"105"_s, Presence::offline),
    person(u"Ali Rezaei"_s, u"104"_s, Presence::unknown),
    person(u"علی کریمی"_s, u"210"_s, Presence::dnd),
};

TEST(DirectoryRules, ListsInTheServerOrderWithoutTheOwnExtension)
{
    struct Case {
        const char* name;
        QStringList own;
        bool live;
        bool availableOnly;
        QString query;
        QList<int> rows;
    } cases[] = {
        {"everyone but the user", {u"101"_s}, true, false, u""_s, {1, 2, 3, 4}},
        {"signed out drops nobody", {}, true, false, u""_s, {0, 1, 2, 3, 4}},
        {"available drops offline and unknown", {u"101"_s}, true, true, u""_s, {1, 4}},
        {"not live: the filter does not apply", {u"101"_s}, false, true, u""_s, {1, 2, 3, 4}},
        {"a word's start", {}, true, false, searchKey(u"rez"_s), {1, 3}},
        {"not inside a word", {}, true, false, searchKey(u"eza"_s), {}},
        {"the whole name without blanks", {}, true, false, searchKey(u"REZA K"_s), {1}},
        {"inside the extension", {}, true, false, u"05"_s, {2}},
        {"Persian digits find extensions", {}, true, false, searchKey(u"۲۱"_s), {4}},
        {"Arabic letter forms find Persian names", {}, true, false, searchKey(u"علي"_s), {4}},
        {"search with available", {u"101"_s}, true, true, searchKey(u"r"_s), {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visibleRows(people, c.own, c.live, c.availableOnly, c.query), c.rows) << c.name;
}

TEST(DirectoryRules, TheSubtitleTellsPresenceOnlyWhileLive)
{
    const api::Colleague reza = person(u"Reza Karimi"_s, u"102"_s, Presence::busy);
    EXPECT_EQ(rowSubtitle(reza, true, u"Busy"_s), u"Ext. 102 · Busy"_s);
    EXPECT_EQ(rowSubtitle(reza, true, u""_s), u"Ext. 102"_s) << "unknown presence while live";
    EXPECT_EQ(rowSubtitle(reza, false, u"Busy"_s), u"Ext. 102"_s);
    l10n::setCurrentLanguage(l10n::AppLanguage::fa);
    EXPECT_EQ(rowSubtitle(reza, false, u""_s), u"داخلی ۱۰۲"_s);
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    EXPECT_FALSE(offersAvailableFilter(false));
    EXPECT_TRUE(offersAvailableFilter(true));
}

class DirectoryAgainstServer : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        f.signIn(server().address(), server().signIn());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == u"list"_s; }, 10000));
    }
    QStringList column(int role)
    {
        QStringList out;
        for (int i = 0; i < model.rowCount(); ++i)
            out << model.data(model.index(i), role).toString();
        return out;
    }
    QString presenceOf(const QString& extension)
    {
        const QStringList exts = column(DirectoryModel::extensionRole);
        const int i = int(exts.indexOf(extension));
        return i < 0 ? QString() : model.data(model.index(i), DirectoryModel::presenceRole).toString();
    }

    ProviderFixture f{ProviderFixture::Stream::real};
    DirectoryModel model{&f.c};
};

TEST_F(DirectoryAgainstServer, ListsColleaguesAndFiltersTheAvailable)
{
    EXPECT_EQ(column(DirectoryModel::extensionRole), (QStringList{u"102"_s, u"103"_s, u"104"_s, u"105"_s}))
        << "the user's own 101 is left out";
    EXPECT_TRUE(model.offersAvailable());
    model.setAvailableOnly(true);
    EXPECT_FALSE(column(DirectoryModel::extensionRole).contains(u"105"_s)) << "offline";
    model.setQuery(u"mar"_s);
    EXPECT_EQ(column(DirectoryModel::displayNameRole), QStringList{u"Maryam Hosseini"_s});
}

TEST_F(DirectoryAgainstServer, AColleaguesStatusChangeUpdatesTheMarks)
{
    EXPECT_EQ(presenceOf(u"102"_s), u"busy"_s);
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
    server().script({{"path", "/api/phone/directory"}, {"status", 500}, {"json", QJsonObject{{"error", "Down."}}}});
    model.reload();
    f.c.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.c.read(data::directoryProvider).isLoading(); }, 5000));
    EXPECT_EQ(model.phase(), u"list"_s) << "the last list stays";
    EXPECT_EQ(model.rowCount(), 4);

    ProviderFixture fresh;
    fresh.signIn(server().address(), server().signIn());
    DirectoryModel first(&fresh.c);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.phase() == u"failed"_s; }, 5000));
    EXPECT_EQ(first.failure(), u"Down."_s);
}

} // namespace
