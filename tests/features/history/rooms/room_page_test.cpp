// Joining a room and calling its people again against the local
// server with an engine that records what it was told to expect.
#include "features/history/rooms/call_again_model.h"
#include "features/history/rooms/room_page.h"
#include "features/history/rooms/room_rules.h"

#include "core/l10n/app_language.h"
#include "core/sip/sip_providers.h"
#include "../../../core/data/provider_test_support.h"
#include "api_test_support.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace kivo::testing;
using namespace Qt::StringLiterals;

namespace {

// Writes each expected room into `steps`, the same list awaitToast writes its toasts to, so a
// single comparison proves the order of the two.
class ExpectingEngine : public sip::IdleSipService {
public:
    QDateTime expectRoom(const QString& roomId) override
    {
        steps << u"expect "_s + roomId;
        return {};
    }
    QStringList steps;
};

} // namespace

class RoomExchanges : public LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        // The toasts are compared as English text, and the language is a global that another test
        // may have left different.
        l10n::currentLanguage = l10n::AppLanguage::en;
    }

    std::shared_ptr<api::KivoApi> signedIn() { return std::shared_ptr<api::KivoApi>(client(server().signIn())); }

    // Runs an exchange that reports through a callback and waits up to ten seconds for its toast.
    // The callback writes to the local `toast` by reference, so the wait has to come before the
    // return.
    QString awaitToast(const std::function<void(std::function<void(QString, bool)>)>& start)
    {
        QString toast = u"(none)"_s;
        start([&](QString t, bool failed) {
            // Logged before `toast` is set, which ends the wait: once awaitToast returns, the step
            // is already in the list.
            engine->steps << (failed ? u"failed "_s : u"toast "_s) + t;
            toast = t;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return toast != u"(none)"_s; }, 10000));
        return toast;
    }

    std::shared_ptr<ExpectingEngine> engine = std::make_shared<ExpectingEngine>();
};

TEST_F(RoomExchanges, JoiningExpectsTheRoomBeforeAsking)
{
    const auto api = signedIn();
    awaitToast([&](auto done) { joinRoom(api, engine, u"room-1"_s, done); });
    // The engine has to know of the room before the server's call for it can arrive, so "expect"
    // comes first.
    EXPECT_EQ(engine->steps, (QStringList{u"expect room-1"_s, u"toast Joining the conference…"_s}));

    engine->steps.clear();
    const QString failure = awaitToast([&](auto done) { joinRoom(api, engine, u"no-such-room"_s, done); });
    EXPECT_FALSE(failure.isEmpty());
    // Only the last step is compared, since the engine may have been told to expect the room
    // before the server refused.
    EXPECT_EQ(engine->steps.last(), u"failed "_s + failure);

    engine->steps.clear();
    joinRoom(nullptr, engine, u"room-1"_s, [&](QString, bool) { engine->steps << u"toast"_s; });
    EXPECT_TRUE(engine->steps.isEmpty()); // signed out: neither the engine nor the server
}

TEST_F(RoomExchanges, CallingAgainRingsThePickedInCandidateOrder)
{
    const auto api = signedIn();
    // Two people join the one already there to call, 103, which makes the three candidates
    // asserted below.
    for (const QString& number : {u"0912"_s, u"0935"_s})
        ASSERT_TRUE(await<api::Room>([&](auto done) { api->roomAdd(u"room-1"_s, number, done); }).value());
    const auto room = await<api::Room>([&](auto done) { api->room(u"room-1"_s, done); });
    // Both layers are checked, the reply and the result inside it, before `room->value()` is read.
    ASSERT_TRUE(room && *room);
    const auto candidates = callAgainCandidates(room->value());
    ASSERT_EQ(candidates.size(), 3);

    // Picked in the opposite order to the candidates, so the order of ringing at the end shows
    // which of the two counts.
    const QStringList numbers = pickedNumbers(candidates, {u"0935"_s, u"103"_s});
    awaitToast([&](auto done) { callAgain(api, engine, u"room-1"_s, numbers, done); });
    EXPECT_EQ(engine->steps, (QStringList{u"expect room-1"_s, u"toast Calling everyone…"_s}));

    const auto after = await<api::Room>([&](auto done) { api->room(u"room-1"_s, done); });
    ASSERT_TRUE(after && *after);
    QStringList rung;
    // Skips as many participants as the room had before. What remains was added by calling again,
    // in the order the server was asked.
    for (const auto& p : after->value().participants.mid(room->value().participants.size()))
        rung << p.number;
    EXPECT_EQ(rung, (QStringList{u"103"_s, u"0935"_s}));
}

// The sheet a room row and the room page both show: the people named as the server names them
// (never translated), and the user's own face from the profile.
TEST(CallAgainSheet, NamesThePeopleAsTheServerDoesAndTheUserByTheirProfile)
{
    ProviderFixture f;
    session::PhoneSession s;
    api::PhoneProfile profile;
    profile.username = u"sara"_s;
    profile.displayName = u"Sara Ahmadi"_s;
    profile.avatarVersion = 3;
    s.profile = profile;
    f.c.notifier(testSessionProvider).set(s);
    // The session has to be in place before the model below reads the user's own face from it.
    f.c.flush();

    api::Room room;
    room.id = u"room-9"_s;
    auto person = [](QString name, QString number, bool you = false) {
        api::RoomParticipant p;
        p.name = std::move(name);
        p.number = std::move(number);
        p.you = you;
        return p;
    };
    room.participants = {person(u"Sara Ahmadi"_s, u"101"_s, true), person(u"Host"_s, u"0912"_s), person({}, u"0935"_s)};

    // Persian makes a translation visible: the bare number 0935 comes out in Persian digits, while
    // the name "Host" must stay as it is. The language is a global, so it is set back right after
    // the sheet is built.
    l10n::currentLanguage = l10n::AppLanguage::fa;
    const QVariantMap sheet = CallAgainModel(&f.c).sheetOf(room);
    l10n::currentLanguage = l10n::AppLanguage::en;
    QStringList names;
    for (const QVariant& c : sheet.value(u"candidates"_s).toList())
        names << c.toMap().value(u"name"_s).toString();
    // Three people are in the room but two are candidates: the one marked `you` is left out here
    // and comes under "you" instead.
    EXPECT_EQ(names, (QStringList{u"Host"_s, u"۰۹۳۵"_s})) << "a name from the server is shown as it is";
    const QVariantMap you = sheet.value(u"you"_s).toMap();
    EXPECT_EQ(you.value(u"name"_s).toString(), u"Sara Ahmadi"_s);
    EXPECT_EQ(you.value(u"username"_s).toString(), u"sara"_s);
    EXPECT_EQ(you.value(u"version"_s).toInt(), 3);
}
