// Placing calls through the engine: refusals while a call blocks a new one, the take-over
// code, and the line and caller ID a call goes out with.
#include "core/session/session_providers.h"
#include "fake_engine.h"
#include "features/calls/dial_controller.h"
#include "features/calls/place_call.h"
#include "core/navigation/navigation.h"
#include "line_fixtures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::calls;
using namespace kivo::calls::test;

namespace {

// The active line as the test fixes it.
class FixedActiveLine : public session::ActiveLine {
public:
    // The sender is fixed for the life of the container: build() ignores its Ref, so nothing the
    // container holds can change the line in the middle of a test.
    explicit FixedActiveLine(std::optional<session::Sender> s)
        : m_sender(std::move(s))
    {
    }
    std::optional<session::Sender> build(state::Ref&) override { return m_sender; }

private:
    std::optional<session::Sender> m_sender;
};

// A container whose engine only records what it is asked to dial. The overrides are put in place
// in the constructor, before a test reads a provider, so placeCall() meets the recording engine,
// the fixed line and no API client. The container shares ownership of the engine, and the test
// keeps its own pointer for setting the block and reading the results.
struct World {
    state::Container c;
    std::shared_ptr<RecordingEngine> engine = std::make_shared<RecordingEngine>();

    explicit World(std::optional<session::Sender> sender = std::nullopt)
    {
        c.overrideWith(sip::sipServiceProvider,
            state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));
        // A null client stands for having no API to ask, which is what makes the take-over code
        // fall back to plain dialling below.
        c.overrideWith(session::apiProvider, state::overrideValue(session::apiProvider, std::shared_ptr<api::KivoApi>()));
        // The sender is captured by value because the factory runs after this constructor's
        // argument is gone.
        c.overrideWith(session::activeLineProvider,
            std::make_shared<state::NotifierProvider<session::ActiveLine>>(session::activeLineProvider.name(),
                state::Dispose::Keep, [sender] { return std::make_shared<FixedActiveLine>(sender); }));
    }
};

// The two lines have different prefixes, *11 and *22, so the dialled string alone shows whose
// caller ID was used.
const api::PhoneLine office = line(1, "101", {cid("02112345678", "Office", std::nullopt, "*11")});
const api::PhoneLine mobile = line(2, "102", {cid("09121234567", std::nullopt, std::nullopt, "*22")});

TEST(PlaceCall, RefusesWhileACallBlocksANewOne)
{
    struct Row {
        sip::NewCallBlock block;
        const char* notice;
    };
    for (const Row& r : {Row{sip::NewCallBlock::connecting, "Wait for this call to connect before making another."},
             Row{sip::NewCallBlock::twoCalls, "End a call to make another: you can be on two at a time."}}) {
        // A new world for each row keeps the notice of the first refusal from satisfying the check
        // of the second.
        World w(session::Sender{office, office.callerIds[0]});
        w.engine->block = r.block;
        placeCall(w.c, QStringLiteral("09351112222"));
        // The take-over code has its own path through placeCall(), so the block has to be checked
        // for it as well as for an ordinary number.
        placeCall(w.c, QStringLiteral("*91"));
        EXPECT_TRUE(w.engine->dialled.isEmpty());
        EXPECT_EQ(w.c.read(sip::callNoticeProvider), QString::fromUtf8(r.notice));
        EXPECT_FALSE(w.c.read(navigation::callMinimizedProvider));
    }
}

TEST(PlaceCall, DialsThroughTheActiveLineOrTheGivenOne)
{
    using D = RecordingEngine::Dialled;
    struct Row {
        const char* name;
        std::optional<session::Sender> active;
        QString number;
        std::optional<api::CallerId> callerId;
        std::optional<int> lineId;
        D expected;
    };
    const Row rows[] = {
        {"a national number gets the caller ID's prefix", session::Sender{office, office.callerIds[0]}, "09351112222",
            std::nullopt, std::nullopt, {"*1109351112222", 1}},
        {"+98 numbers too", session::Sender{office, office.callerIds[0]}, "+989351112222", std::nullopt, std::nullopt,
            {"*11+989351112222", 1}},
        {"an extension is dialled unchanged", session::Sender{office, office.callerIds[0]}, "204", std::nullopt,
            std::nullopt, {"204", 1}},
        {"a line without caller ID", session::Sender{office, std::nullopt}, "09351112222", std::nullopt, std::nullopt,
            {"09351112222", 1}},
        {"no line: the engine picks", std::nullopt, " 204 ", std::nullopt, std::nullopt, {" 204 ", std::nullopt}},
        {"a call-back keeps its own line and caller ID", session::Sender{office, office.callerIds[0]}, "09351112222",
            mobile.callerIds[0], 2, {"*2209351112222", 2}},
        {"a given line without caller ID dials unchanged", session::Sender{office, office.callerIds[0]}, "09351112222",
            std::nullopt, 2, {"09351112222", 2}},
    };
    for (const Row& r : rows) {
        World w(r.active);
        placeCall(w.c, r.number, r.callerId, r.lineId);
        // Comparing the whole list also proves that one placeCall() dials exactly once.
        EXPECT_EQ(w.engine->dialled, QList<D>{r.expected}) << r.name;
    }
}

TEST(PlaceCall, DialsNoOneForACallerWithoutANumber)
{
    World w(session::Sender{office, office.callerIds[0]});
    // A valid line and caller ID do not make a withheld number diallable. The refusal is silent:
    // unlike a blocked call, it leaves no notice.
    placeCall(w.c, QStringLiteral("Anonymous"), mobile.callerIds[0], 2);
    placeCall(w.c, QStringLiteral("Unknown"));
    EXPECT_TRUE(w.engine->dialled.isEmpty());
    EXPECT_EQ(w.c.read(sip::callNoticeProvider), std::nullopt);
}

TEST(PlaceCall, TakeOverCodeIgnoresTheLineAndWithoutAClientDialsPlainly)
{
    World w(session::Sender{office, office.callerIds[0]});
    placeCall(w.c, QStringLiteral("  *91 "), mobile.callerIds[0], 2);
    EXPECT_EQ(w.engine->dialled, (QList<RecordingEngine::Dialled>{{"*91", std::nullopt}}));
    EXPECT_TRUE(w.engine->continued.isEmpty());
}

TEST(EditBeforeCalling, FillsTheFieldShowsTheKeypadAndFocuses)
{
    World w;
    const auto controller = w.c.read(dialerNumberProvider);
    // The field starts with other text, fully selected and focused, so that leftovers of the old
    // state would show: the text must be replaced, not appended to, and the old selection must not
    // survive.
    controller->setText(QStringLiteral("123"));
    controller->setFocused(true);
    controller->select(0, 3);
    QSignalSpy focus(w.c.read(navigation::dialerFocusProvider).get(), &navigation::FocusNode::focusRequested);
    // The request is a counter, so the test compares it with its starting value and not with a
    // fixed number.
    const int uncovered = w.c.read(navigation::uncoverRequestProvider);
    editBeforeCalling(w.c, QStringLiteral("09121234567"));
    EXPECT_EQ(w.c.read(navigation::uncoverRequestProvider), uncovered + 1) << "what covers the dial pad is closed";
    EXPECT_EQ(controller->text(), "09121234567");
    // 09121234567 has 11 characters, so both ends at 11 mean a bare cursor after the last digit,
    // ready for corrections.
    EXPECT_EQ(controller->selectionStart(), 11);
    EXPECT_EQ(controller->selectionEnd(), 11);
    EXPECT_EQ(w.c.read(navigation::sectionProvider), navigation::AppSection::keypad);
    // Focus is requested even though the controller was already marked as focused.
    EXPECT_EQ(focus.count(), 1);
}

} // namespace

namespace {

TEST(TakeOver, ContinuesTheNewestLiveCall)
{
    // The time is read once so that `newer` and `tied` start at exactly the same instant; two
    // readings could differ and the tie case would no longer be a tie.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const api::LiveCall older{"a", "09121111111", "Mina", now.addSecs(-30), false};
    const api::LiveCall newer{"b", "09122222222", "", now.addSecs(-5), true};
    const api::LiveCall tied{"c", "09123333333", "Reza", now.addSecs(-5), false};
    const struct {
        const char* name;
        QList<api::LiveCall> live;
        std::optional<QString> chosen;
    } cases[] = {
        {"none", {}, std::nullopt},
        {"one", {older}, "a"},
        {"newest last", {older, newer}, "b"},
        {"newest first", {newer, older}, "b"},
        {"tie keeps the server's order", {older, tied, newer}, "c"},
    };
    // Only a strictly later start may replace the current choice. In {older, tied, newer}, c
    // replaces a, and b, starting at the same moment as c, does not replace it.
    for (const auto& c : cases) {
        const std::optional<api::LiveCall> party = takeOverParty(c.live);
        EXPECT_EQ(party ? std::optional(party->id) : std::nullopt, c.chosen) << c.name;
    }
}

} // namespace
