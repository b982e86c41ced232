// The incoming banner: which rows it shows, the height it asks for, its status line.
#include "features/call_screen/banner_rules.h"
#include "core/l10n/app_language.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;
using sip::CallDirection;
using sip::CallInfo;
using sip::CallPhase;

namespace {

// Serves as "now" for the status lines, so call lengths come out the same on every run and in
// every time zone.
const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// Builds a call from only the fields the banner rules are tested on. By default it is not held,
// has no answer time and no end reason, and comes from a plain digit number; a test that expects a
// running length must pass the answer time itself.
CallInfo call(CallDirection d, CallPhase p, bool held = false, const char* number = "09121234567",
              std::optional<QDateTime> answered = {}, std::optional<QString> reason = {})
{
    CallInfo::Fields f;
    f.id = QStringLiteral("c");
    f.direction = d;
    f.phase = p;
    f.held = held;
    f.remoteNumber = QString::fromUtf8(number);
    f.answeredAt = answered;
    f.endReason = reason;
    return CallInfo(f);
}

} // namespace

// Runs the two rules as a chain: bannerRows picks the rows and bannerHeight adds them up, so a
// wrong choice of row shows up as a wrong height.
TEST(BannerRules, RowsAndHeights)
{
    struct Case {
        const char* what;
        CallInfo call;
        bool notice;
        int held;
        bool waiting;
        int height;
    };
    const CallInfo active = call(CallDirection::outgoing, CallPhase::active);
    const CallInfo ringing = call(CallDirection::incoming, CallPhase::ringing);
    const CallInfo ended = call(CallDirection::incoming, CallPhase::ended);
    // The heights add up from 72 for the main row, 41 for a notice, 57 for each held call and 105
    // for a waiting call: everything is 72 + 41 + 57 + 105 = 275. The ringing row gives 129 = 72 +
    // 57, so its held call is shown and the second ringing call is not. An ended call drops all
    // extra rows whatever is passed.
    const Case cases[] = {
        {"the call alone", active, false, 0, false, 72},
        {"ringing in beside a held call, a second call ringing too", ringing, false, 1, true, 129},
        {"a notice and a waiting call", active, true, 0, true, 218},
        {"two held calls", active, false, 2, false, 186},
        {"a notice alone", active, true, 0, false, 113},
        {"everything", active, true, 1, true, 275},
        {"ended: only the main row", ended, true, 2, true, 72},
    };
    for (const Case& k : cases)
        EXPECT_EQ(bannerHeight(bannerRows(k.call, k.notice, k.held, k.waiting)), k.height) << k.what;
}

TEST(BannerRules, StatusLines)
{
    // The expected lines are English, and the current language is shared state that another test
    // may have changed.
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    // 83 seconds before t0 reads as 1:23.
    const auto answered = std::optional<QDateTime>(t0.addSecs(-83));
    struct Case {
        const char* what;
        CallInfo call;
        // Counts the others, not the user, so 2 gives "3 people"; empty means the call is in no
        // room.
        std::optional<int> room;
        std::optional<QString> ours;
        const char* line;
    };
    // What follows the state depends on the case: a ringing call adds our own number's label, a
    // room replaces that label with the head count, and an ended call shows its reason alone,
    // without length or label. An active call without an answer time stays at 0:00.
    const Case cases[] = {
        {"dialing", call(CallDirection::outgoing, CallPhase::dialing), {}, {}, "Calling…"},
        {"ringing out", call(CallDirection::outgoing, CallPhase::ringing), {}, {}, "Ringing…"},
        {"ringing in on a number", call(CallDirection::incoming, CallPhase::ringing), {}, QStringLiteral("Sales"),
         "Incoming call · Sales"},
        {"connecting", call(CallDirection::incoming, CallPhase::connecting), {}, {}, "Connecting…"},
        {"active, not answered", call(CallDirection::outgoing, CallPhase::active), {}, {}, "0:00"},
        {"active", call(CallDirection::outgoing, CallPhase::active, false, "1", answered), {}, {}, "1:23"},
        {"held counts from the answer", call(CallDirection::outgoing, CallPhase::active, true, "1", answered), {}, {},
         "On hold · 1:23"},
        {"in a room of two others", call(CallDirection::outgoing, CallPhase::active, false, "1", answered), 2,
         QStringLiteral("Sales"), "1:23 · 3 people"},
        {"ended", call(CallDirection::outgoing, CallPhase::ended, false, "1", answered, QStringLiteral("busy")), {},
         QStringLiteral("Sales"), "Busy"},
        {"one line, one number", call(CallDirection::incoming, CallPhase::ringing), {}, {}, "Incoming call"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(bannerStatusLine(k.call, t0, k.room, k.ours), QString::fromUtf8(k.line)) << k.what;
}

// The three rules are independent of each other; each group below varies one argument at a time
// from a case that gives the opposite result.
TEST(BannerRules, NumberLinePulseAndColours)
{
    const CallInfo c = call(CallDirection::incoming, CallPhase::ringing);
    EXPECT_TRUE(bannerShowsNumber(c, QStringLiteral("Sara"), false));
    EXPECT_FALSE(bannerShowsNumber(c, QStringLiteral("09121234567"), false)) << "the name is the number";
    EXPECT_FALSE(bannerShowsNumber(c, QStringLiteral("Sara"), true)) << "no number line in a room";
    EXPECT_FALSE(bannerShowsNumber(call(CallDirection::incoming, CallPhase::ringing, false, "sip:ali@example.com"),
                                   QStringLiteral("Ali"), false)) << "a SIP address is never the number line";
    // Plus, star and hash still count as a phone number, unlike the letters and @ of an address.
    EXPECT_TRUE(bannerShowsNumber(call(CallDirection::incoming, CallPhase::ringing, false, "+98*12#"),
                                  QStringLiteral("Ali"), false));

    // An incoming ring pulses without the second argument, an outgoing ring does not, and an
    // active call does when it is set. The third argument, reduced motion, overrides both reasons.
    EXPECT_TRUE(bannerPulses(c, false, false));
    EXPECT_FALSE(bannerPulses(c, true, true)) << "reduced motion stills everything";
    EXPECT_TRUE(bannerPulses(call(CallDirection::outgoing, CallPhase::active), true, false));
    EXPECT_FALSE(bannerPulses(call(CallDirection::outgoing, CallPhase::ringing), false, false));

    // The first argument chooses red over green, the second the lighter shade of it. All four are
    // opaque.
    EXPECT_EQ(bannerStatusColour(true, true), 0xFFFF8A80u);
    EXPECT_EQ(bannerStatusColour(true, false), 0xFFC62828u);
    EXPECT_EQ(bannerStatusColour(false, true), 0xFF8CF0AEu);
    EXPECT_EQ(bannerStatusColour(false, false), 0xFF16803Fu);
}
