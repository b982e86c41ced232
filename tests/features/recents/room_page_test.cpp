// Joining a room and calling its people again against the local
// server with an engine that records what it was told to expect.
#include "features/recents/room_page.h"
#include "features/recents/room_rules.h"

#include "core/l10n/app_language.h"
#include "core/sip/sip_providers.h"
#include "api_test_support.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::recents;
using namespace kivo::testing;
using namespace Qt::StringLiterals;

namespace {

// Joins a room and calls its people again through a local server, and checks what the engine was
// told and which toast followed. The engine's expectRoom and the toast callback in awaitToast
// write to the same steps list, so a single comparison proves the order between them. A test signs
// in, starts the exchange, waits for its toast and then reads the list, which has to be cleared
// before the next exchange in the same test.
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
        // The toasts are compared word for word in English.
        l10n::currentLanguage = l10n::AppLanguage::en;
    }

    std::shared_ptr<api::KivoApi> signedIn() { return std::shared_ptr<api::KivoApi>(client(server().signIn())); }

    // Hands start a callback and runs the event loop until it has been called, for at most 10
    // seconds. The text "(none)" marks that no toast has come, so an empty toast still counts as
    // one. The callback writes to a local variable, so it must not run after this has returned.
    QString awaitToast(const std::function<void(std::function<void(QString)>)>& start)
    {
        QString toast = u"(none)"_s;
        start([&](QString t) {
            engine->steps << u"toast "_s + t;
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
    EXPECT_EQ(engine->steps, (QStringList{u"expect room-1"_s, u"toast Joining the conference…"_s}));

    engine->steps.clear();
    const QString failure = awaitToast([&](auto done) { joinRoom(api, engine, u"no-such-room"_s, done); });
    // The wording of a refusal is left open: it only has to say something, and not the success
    // text.
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_NE(failure, u"Joining the conference…"_s);

    engine->steps.clear();
    joinRoom(nullptr, engine, u"room-1"_s, [&](QString) { engine->steps << u"toast"_s; });
    EXPECT_TRUE(engine->steps.isEmpty()); // signed out: neither the engine nor the server
}

TEST_F(RoomExchanges, CallingAgainRingsThePickedInCandidateOrder)
{
    const auto api = signedIn();
    for (const QString& number : {u"0912"_s, u"0935"_s})
        ASSERT_TRUE(await<api::Room>([&](auto done) { api->roomAdd(u"room-1"_s, number, done); }).value());
    const auto room = await<api::Room>([&](auto done) { api->room(u"room-1"_s, done); });
    ASSERT_TRUE(room && *room);
    const auto candidates = callAgainCandidates(room->value());
    ASSERT_EQ(candidates.size(), 3);

    // The picks are given as 0935, 103, but the result follows the candidates, so 103 comes first.
    const QStringList numbers = pickedNumbers(candidates, {u"0935"_s, u"103"_s});
    awaitToast([&](auto done) { callAgain(api, engine, u"room-1"_s, numbers, done); });
    EXPECT_EQ(engine->steps, (QStringList{u"expect room-1"_s, u"toast Calling everyone…"_s}));

    const auto after = await<api::Room>([&](auto done) { api->room(u"room-1"_s, done); });
    ASSERT_TRUE(after && *after);
    QStringList rung;
    // Participants from before the call are skipped by count, which leaves those the call added,
    // in the order they were rung.
    for (const auto& p : after->value().participants.mid(room->value().participants.size()))
        rung << p.number;
    EXPECT_EQ(rung, (QStringList{u"103"_s, u"0935"_s}));
}
