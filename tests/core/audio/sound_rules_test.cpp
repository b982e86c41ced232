// Which looping sound a call asks for, which cues a change of the shown call plays, the end
// cue of a call, and the sound settings as stored.
#include "core/audio/call_view.h"
#include "core/audio/sound_settings.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace kivo::audio {
namespace {

using namespace Qt::Literals::StringLiterals;

using Stage = CallView::Stage;

// Flags such as `answered` and `earlyMedia` keep their defaults, so each test sets just the ones
// its case depends on.
CallView call(const char* id, bool outgoing, Stage stage)
{
    CallView c;
    c.id = QString::fromLatin1(id);
    c.outgoing = outgoing;
    c.stage = stage;
    return c;
}
CallView in(const char* id, Stage stage) { return call(id, false, stage); }
CallView out(const char* id, Stage stage) { return call(id, true, stage); }

// Only two states ask for a sound: an incoming call that rings, and an outgoing call that rings
// with neither early media nor a takeover.
TEST(CallSoundChoice, FollowsTheShownCall)
{
    // This call and the next differ from the plain "outgoing ringing" row by one flag each, so
    // each flag alone is shown to silence the ringback.
    CallView early = out("a", Stage::ringing);
    early.earlyMedia = true;
    CallView continued = out("a", Stage::ringing);
    continued.continued = true;
    const struct {
        const char* name;
        std::optional<CallView> shown;
        CallSound want;
    } cases[] = {
        {"no call", std::nullopt, CallSound::none},
        {"incoming ringing", in("a", Stage::ringing), CallSound::ringtone},
        {"incoming answered", in("a", Stage::connecting), CallSound::none},
        {"outgoing dialing", out("a", Stage::dialing), CallSound::none},
        {"outgoing ringing", out("a", Stage::ringing), CallSound::ringback},
        {"far end plays its own tones", early, CallSound::none},
        {"taken over from another device", continued, CallSound::none},
        {"outgoing active", out("a", Stage::active), CallSound::none},
        {"ended", in("a", Stage::ended), CallSound::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(callSoundFor(c.shown), c.want) << c.name;
}

// Order in the list decides between b and c. The outgoing call o is skipped although it comes
// first and rings, because it rings at the far end.
TEST(CallSoundChoice, WaitingCallIsTheFirstOtherCallRingingHere)
{
    EXPECT_EQ(waitingCallId({out("o", Stage::ringing), in("b", Stage::ringing), in("c", Stage::ringing)}), u"b"_s);
    // Here b is incoming but already active, so no call is left waiting and the result is empty
    // rather than a blank id.
    EXPECT_EQ(waitingCallId({out("o", Stage::ringing), in("b", Stage::active)}), std::nullopt);
    EXPECT_EQ(waitingCallId({}), std::nullopt);
}

// All three conditions must hold for the failed cue: outgoing, never answered, and a reason
// outside the usual ones. The reason is compared without regard to case or surrounding spaces, so
// "  BYE " counts as usual, as do both spellings of cancelled. A missing or empty reason is usual
// too.
TEST(EndCue, FailedOnlyForAnOutgoingCallThatNeverConnectedForAnUnusualReason)
{
    const struct {
        bool outgoing;
        bool answered;
        std::optional<QString> reason;
        const char* want;
    } cases[] = {
        {true, false, u"Busy Here"_s, "kivo_call_failed"},
        {true, false, u"Not Found"_s, "kivo_call_failed"},
        {true, false, u"  BYE "_s, "kivo_call_ended"},
        {true, false, u"Canceled"_s, "kivo_call_ended"},
        {true, false, u"cancelled"_s, "kivo_call_ended"},
        {true, false, u"Terminated"_s, "kivo_call_ended"},
        {true, false, u"hangup"_s, "kivo_call_ended"},
        {true, false, std::nullopt, "kivo_call_ended"},
        {true, false, u""_s, "kivo_call_ended"},
        {true, true, u"Busy Here"_s, "kivo_call_ended"},
        {false, false, u"Canceled"_s, "kivo_call_ended"}, // a missed incoming call
        {false, false, u"Busy"_s, "kivo_call_ended"},
    };
    for (const auto& c : cases) {
        CallView ended = call("a", c.outgoing, Stage::ended);
        // The same "Busy Here" gives the failed cue with this flag unset and the ended cue with it
        // set.
        ended.answered = c.answered;
        ended.endReason = c.reason;
        EXPECT_EQ(endSoundFor(ended), QLatin1String(c.want)) << c.outgoing << c.answered << c.reason.value_or("-").toStdString();
    }
}

// Runs the shown call through `steps` and collects every cue, as the sound listener does.
QStringList cuesOf(const QList<std::optional<CallView>>& steps)
{
    QStringList all;
    std::optional<CallView> previous;
    // The id of the last call whose end was played travels from step to step. Without it, a call
    // that shows as ended and is then removed would get its end cue twice.
    std::optional<QString> lastEnded;
    for (const auto& next : steps) {
        // Each step is compared only with the one before it, and the first with no call at all.
        const CueChange change = cuesFor(previous, next, lastEnded);
        all << change.cues;
        lastEnded = change.lastEndedId;
        previous = next;
    }
    return all;
}

// Going from ringing to connecting is silent; the connected cue waits for the active stage. One
// step may change several things at once, and the cues then come in a fixed order, mute before
// hold.
TEST(InCallCues, ChangesOfOneCallPlayTheirCuesInOrder)
{
    CallView ringing = in("a", Stage::ringing);
    CallView active = in("a", Stage::active);
    active.answered = true;
    CallView mutedHeld = active;
    // Mute and hold are switched on in one step and off in the next, so both orders are checked.
    mutedHeld.muted = true;
    mutedHeld.held = true;
    CallView resumed = mutedHeld;
    resumed.muted = false;
    resumed.held = false;
    CallView ended = resumed;
    ended.stage = Stage::ended;
    EXPECT_EQ(cuesOf({std::nullopt, ringing, in("a", Stage::connecting), active, mutedHeld, resumed, ended}),
              (QStringList{"kivo_call_connected", "kivo_mute", "kivo_hold", "kivo_unmute", "kivo_resume", "kivo_call_ended"}));
}

// The end cue belongs to the call's id, not to the change that showed it: a later change of the
// end reason does not play it again.
TEST(InCallCues, OneEndCuePerCall)
{
    CallView ended = out("a", Stage::ended);
    // Answered, so the end reason added below cannot turn the cue into the failed one.
    ended.answered = true;
    CallView transferred = ended;
    transferred.endReason = u"bye"_s;
    // Shown as ended for several changes, then removed.
    EXPECT_EQ(cuesOf({out("a", Stage::active), ended, transferred, transferred, std::nullopt}), QStringList{"kivo_call_ended"});
    // Gone without ever showing as ended.
    EXPECT_EQ(cuesOf({in("a", Stage::active), std::nullopt}), QStringList{"kivo_call_ended"});
    // A failed call, then the next call ends as well.
    CallView busy = out("a", Stage::ended);
    // This call was never answered, so its reason gives the failed cue. Its removal adds nothing,
    // and b still gets its own end cue because the remembered id is a's.
    busy.endReason = u"Busy Here"_s;
    EXPECT_EQ(cuesOf({out("a", Stage::ringing), busy, std::nullopt, in("b", Stage::active), in("b", Stage::ended)}),
              (QStringList{"kivo_call_failed", "kivo_call_ended"}));
}

// A connection is heard only when the same call moves to active. Here the id changes from a to b,
// and a's disappearance from view is not taken as its end either, since another call is shown in
// its place.
TEST(InCallCues, SwitchingToAnotherActiveCallIsNotAConnection)
{
    EXPECT_EQ(cuesOf({in("a", Stage::active), out("b", Stage::active)}), QStringList{});
    // Nor is a call that is already active when it is first seen.
    EXPECT_EQ(cuesOf({std::nullopt, in("a", Stage::active)}), QStringList{});
}

// A wrong value costs only its own key: an unknown name or a wrong type gives the default, which
// is the kivo ringtone, tap and true. Names are case-sensitive, so "TONES" becomes tap, and the
// text "false" or the number 0 is no boolean, so in-call sounds stay on.
TEST(SoundSettingsFile, EachKeyFallsBackOnItsOwn)
{
    const struct {
        const char* json;
        SoundSettings want;
    } cases[] = {
        {R"({"ringtone": "soft", "keypad": "tones", "inCall": false})", {Ringtone::soft, KeypadSounds::tones, false}},
        {R"({"ringtone": "nope", "keypad": 3, "inCall": "false"})", {Ringtone::kivo, KeypadSounds::tap, true}},
        {R"({"ringtone": "phone", "keypad": "off"})", {Ringtone::phone, KeypadSounds::off, true}},
        {R"({"ringtone": 1, "keypad": "TONES", "inCall": 0})", {Ringtone::kivo, KeypadSounds::tap, true}},
        {R"({})", {}},
    };
    for (const auto& c : cases) {
        const QJsonObject o = QJsonDocument::fromJson(c.json).object();
        EXPECT_EQ(SoundSettings::fromJson(o), c.want) << c.json;
        // Writing the result and reading it back must give the same settings, which also covers
        // values that came from a fallback.
        EXPECT_EQ(SoundSettings::fromJson(c.want.toJson()), c.want) << "round trip of " << c.json;
    }
    // Qt keeps the keys of a JSON object sorted, so the text is the same whatever order they were
    // inserted in.
    EXPECT_EQ(QJsonDocument(SoundSettings{Ringtone::bright, KeypadSounds::off, false}.toJson()).toJson(QJsonDocument::Compact),
              R"({"inCall":false,"keypad":"off","ringtone":"bright"})");
}

} // namespace
} // namespace kivo::audio
