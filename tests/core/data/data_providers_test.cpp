// The shared data providers against the local Kivo server (its sample data): what each one
// reloads on, what it holds when signed out, and which server failures become empty lists.
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "provider_test_support.h"

#include <gtest/gtest.h>
#include <set>

using namespace kivo;
using namespace kivo::api;
using namespace kivo::data;
using namespace kivo::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each entry pairs a provider's name with a reader of its loading flag, in the order they were
// watched; tests walk that list to see which are fetching and to wait until none is.
class DataProviders : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        f.signIn(server().address(), server().signIn());
    }

    // Watches `p` for the rest of the test; `loading` tells whether it is fetching now.
    template <class P>
    void watch(const QString& name, const P& p)
    {
        // The subscription is stored, not dropped at the end of this call, so the provider stays
        // watched while events arrive.
        subs.push_back(f.c.listen(p, [](const auto&) {}));
        // The reader keeps a reference to `p`, which must outlive the entry: a provider object
        // made just for the call would dangle.
        entries.push_back({name, [this, &p] { return f.c.read(p).isLoading(); }});
    }
    void watchAll()
    {
        watch(u"directory"_s, directoryProvider);
        watch(u"rooms"_s, roomsProvider);
        watch(u"room"_s, roomProvider(u"room-1"_s));
        watch(u"otherDeviceCalls"_s, otherDeviceCallsProvider);
        watch(u"voicemail"_s, voicemailProvider);
        watch(u"phoneCodes"_s, phoneCodesProvider);
        watch(u"ownStatus"_s, ownStatusProvider);
        watch(u"signedInDevices"_s, signedInDevicesProvider);
        watch(u"history"_s, historyProvider);
        watch(u"callerHistory"_s, callerHistoryProvider(u"09121234567"_s));
    }
    bool allSettled()
    {
        // Polls the entries until none is loading, for 10 s at most; with no entries it succeeds
        // at once.
        return QTest::qWaitFor([&] {
            for (auto& e : entries)
                if (e.second())
                    return false;
            return true;
        }, 10000);
    }

    // Declared before the subscriptions, so it is destroyed after them: members go in reverse
    // order, and the subscriptions belong to its container.
    ProviderFixture f;
    std::vector<state::Subscription> subs;
    std::vector<std::pair<QString, std::function<bool()>>> entries;
};

} // namespace

TEST_F(DataProviders, EachEventNameReloadsItsProviders)
{
    watchAll();
    ASSERT_TRUE(allSettled());
    // The expected names stand in the order of watchAll, since the loading ones are collected in
    // entry order: configuration lists directory before phoneCodes. A single room reloads on rooms
    // but not on connected.
    const std::pair<QString, QStringList> rows[] = {
        {u"calls"_s, {"directory", "rooms", "otherDeviceCalls", "history", "callerHistory"}},
        {u"status"_s, {"directory", "ownStatus"}},
        {u"configuration"_s, {"directory", "phoneCodes"}},
        {u"directory"_s, {"directory"}},
        {u"rooms"_s, {"rooms", "room"}},
        {u"voicemail"_s, {"voicemail", "phoneCodes"}},
        {u"inbox"_s, {}},
        {u"devices"_s, {"signedInDevices"}},
        {u"signed-out"_s, {}},
        {u"connected"_s, {"directory", "rooms", "otherDeviceCalls", "voicemail", "phoneCodes", "ownStatus",
                          "signedInDevices", "history", "callerHistory"}},
    };
    for (const auto& [name, expected] : rows) {
        f.raise(name);
        QStringList reloading;
        // Read before any waiting, while the fetches the event started are still open.
        for (auto& [provider, loading] : entries)
            if (loading())
                reloading << provider;
        EXPECT_EQ(reloading, expected) << name.toStdString();
        // A fetch left running would count as a reload on the next row's event.
        ASSERT_TRUE(allSettled()) << name.toStdString();
    }
}

TEST_F(DataProviders, AnswersBecomeTheirValues)
{
    watchAll();
    // Watched without `watch`, whose reader needs isLoading(): this value is a plain optional
    // number.
    subs.push_back(f.c.listen(unreadVoicemailProvider, [](std::optional<int>) {}));
    ASSERT_TRUE(allSettled());
    const auto directory = f.c.read(directoryProvider);
    ASSERT_TRUE(directory.isData()) << directory.errorMessage().toStdString();
    EXPECT_TRUE(directory.settled()->live);
    EXPECT_EQ(directory.settled()->people.size(), 5);
    EXPECT_EQ(f.c.read(roomsProvider).settled()->size(), 1);
    EXPECT_EQ(f.c.read(roomProvider(u"room-1"_s)).settled()->name, u"Weekly sync"_s);
    EXPECT_EQ(f.c.read(otherDeviceCallsProvider).settled()->size(), 1);
    EXPECT_EQ(f.c.read(voicemailProvider).settled()->size(), 2);
    EXPECT_EQ(f.c.read(unreadVoicemailProvider), std::optional<int>(1));
    EXPECT_EQ(f.c.read(ownStatusProvider).settled()->status, u"available"_s);
    EXPECT_FALSE(f.c.read(signedInDevicesProvider).settled()->devices.isEmpty());
    EXPECT_TRUE(f.c.read(phoneCodesProvider).isData());
}

TEST_F(DataProviders, SignedOutValuesNeedNoServer)
{
    f.signOut();
    // Drops what the sign-in of SetUp asked for, so the empty request list below speaks only of
    // the signed-out providers.
    server().clearRequests();
    watchAll();
    subs.push_back(f.c.listen(unreadVoicemailProvider, [](std::optional<int>) {}));
    // No wait comes before this: signed-out values must be there at the first read.
    for (auto& [name, loading] : entries)
        EXPECT_FALSE(loading()) << name.toStdString();
    EXPECT_FALSE(f.c.read(directoryProvider).settled()->live);
    EXPECT_TRUE(f.c.read(directoryProvider).settled()->people.isEmpty());
    EXPECT_TRUE(f.c.read(roomsProvider).settled()->isEmpty());
    EXPECT_TRUE(f.c.read(otherDeviceCallsProvider).settled()->isEmpty());
    EXPECT_TRUE(f.c.read(voicemailProvider).settled()->isEmpty());
    EXPECT_TRUE(f.c.read(phoneCodesProvider).settled()->isEmpty());
    EXPECT_TRUE(f.c.read(signedInDevicesProvider).settled()->devices.isEmpty());
    EXPECT_EQ(f.c.read(unreadVoicemailProvider), std::optional<int>(0));
    const auto room = f.c.read(roomProvider(u"room-1"_s));
    // Unlike the lists, one room has no empty form here; it is an error with a text.
    EXPECT_TRUE(room.hasError());
    EXPECT_EQ(room.errorMessage(), u"Signed out"_s);
    EXPECT_TRUE(server().requests().isEmpty());

    // Signing in fetches; signing out again empties the lists.
    f.signIn(server().address(), server().signIn());
    ASSERT_TRUE(allSettled());
    EXPECT_EQ(f.c.read(voicemailProvider).settled()->size(), 2);
    f.signOut();
    // Checked without waiting: the two messages just read must be gone as soon as the session is.
    EXPECT_TRUE(f.c.read(voicemailProvider).settled()->isEmpty());
}

TEST_F(DataProviders, SomeServerFailuresAreEmptyListsAndOthersErrors)
{
    struct Row {
        const char* name;
        QString path;
        QJsonObject reply;
        std::function<state::Subscription(ProviderFixture&)> watch;
        std::function<std::pair<bool, qsizetype>(ProviderFixture&)> result; // (error, items)
    };
    const auto listOf = [](const auto& p) {
        return [&p](ProviderFixture& g) {
            const auto v = g.settled(p);
            // -1 marks no value at all, which must not be mistaken for an empty list, 0.
            return std::pair<bool, qsizetype>(v.hasError(), v.settled() ? v.settled()->size() : -1);
        };
    };
    // Returns the subscription to the loop, which holds it until the row's result is in.
    const auto listen = [](const auto& p) {
        return [&p](ProviderFixture& g) { return g.c.listen(p, [](const auto&) {}); };
    };
    const QJsonObject down{{"status", 500}, {"json", QJsonObject{{"error", "Down."}}}};
    const Row rows[] = {
        {"rooms 404: a server without rooms", u"/api/phone/rooms"_s, {{"status", 404}, {"json", QJsonObject{}}},
         listen(roomsProvider), listOf(roomsProvider)},
        {"rooms 500", u"/api/phone/rooms"_s, down, listen(roomsProvider), listOf(roomsProvider)},
        {"other devices 500", u"/api/phone/calls"_s, down, listen(otherDeviceCallsProvider), listOf(otherDeviceCallsProvider)},
        {"other devices unreadable", u"/api/phone/calls"_s, {{"json", QJsonObject{{"calls", "x"}}}},
         listen(otherDeviceCallsProvider), listOf(otherDeviceCallsProvider)},
        {"codes 503", u"/api/phone/codes"_s, {{"status", 503}, {"json", QJsonObject{}}}, listen(phoneCodesProvider),
         listOf(phoneCodesProvider)},
        {"voicemail 500", u"/api/phone/voicemails"_s, down, listen(voicemailProvider), listOf(voicemailProvider)},
    };
    // Matched to the rows by index: a new row needs its pair at the same place here, or the loop
    // would read past the end.
    const std::pair<bool, qsizetype> expected[] = {{false, 0}, {true, -1}, {false, 0}, {true, -1}, {false, 0}, {true, -1}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // Two paths are scripted in more than one row; a reply left from the 404 row could
        // otherwise answer the 500 row.
        server().reset();
        QJsonObject script = r.reply;
        script["path"] = r.path;
        server().script(script);
        // A fixture of its own for each row, so no value loaded in an earlier row can be read.
        ProviderFixture g;
        g.signIn(server().address(), server().signIn());
        auto sub = r.watch(g);
        EXPECT_EQ(r.result(g), expected[i]) << r.name;
    }
}
