// The call screen's words: the status line by phase, direction, hold, transfer and end, its
// colour, the name and number lines and the compact header, as tables.
#include "features/call_screen/call_screen_text.h"
#include "core/l10n/app_language.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;
using sip::CallDirection;
using sip::CallInfo;
using sip::CallPhase;
using sip::TransferStatus;

namespace {

// Every moment in these tests is built from this fixed UTC instant, so durations don't depend on
// the clock or the time zone of the machine that runs them.
const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
QDateTime at(int s) { return t0.addSecs(s); }

// Rows fill this by position, so a new or moved field means changing each initialiser, also those
// inside the tests below. An empty optional means the thing has not happened.
struct Row {
    const char* what;
    CallDirection direction;
    CallPhase phase;
    bool held;
    std::optional<TransferStatus> transfer;
    // callOf reads this just when transfer is set; the 0 in the other rows is filler.
    int transferAt;          // seconds after t0 that the transfer's status was set
    std::optional<int> answeredAt;
    std::optional<QString> endReason;
    const char* status;      // at t0 + 75 s, held since t0 + 60 s, ended (when it has) at t0 + 70 s
    QRgb colour;
};

// Optional parts are set just when the row has them, so a call that was never answered keeps an
// unset answer time. No remote name is given, so "Sara" in a result can come only from the lookup.
CallInfo callOf(const Row& r)
{
    CallInfo::Fields f;
    f.id = QStringLiteral("c1");
    f.direction = r.direction;
    f.phase = r.phase;
    f.held = r.held;
    f.remoteNumber = QStringLiteral("09121234567");
    // This asks whether a value is there, not whether it is nonzero: 0 means answered at t0
    // itself, which two tests below rely on.
    if (r.answeredAt)
        f.answeredAt = at(*r.answeredAt);
    f.endReason = r.endReason;
    // The target must stay the number that sara() knows, or the expected texts would show the
    // number.
    if (r.transfer)
        f.transfer = sip::CallTransfer{QStringLiteral("1205"), *r.transfer, at(r.transferAt)};
    return CallInfo(f);
}

// QRgb is alpha, red, green, blue, so the leading FF makes each colour opaque. In the table pink
// goes with an end or a failed transfer, green with a call ended by its transfer.
const QRgb plain = 0xFFC9CBE6, pink = 0xFFFFA9B4, green = 0xFF8BE0A4;
const auto in = CallDirection::incoming;
const auto out = CallDirection::outgoing;
const auto sending = TransferStatus::sending, failed = TransferStatus::failed, done = TransferStatus::done;

// Times follow from now = 75: answered at 10 gives 65 s, "1:05"; held since 60 gives 15 s, "0:15";
// ended at 70 gives 60 s, "1:00". A failure set at 71 is 4 s old and still shown, one set at 70 is
// 5 s old and gone, text and colour together.
const Row rows[] = {
    {"outgoing dialing", out, CallPhase::dialing, false, {}, 0, {}, {}, "Calling…", plain},
    {"incoming dialing", in, CallPhase::dialing, false, {}, 0, {}, {}, "Calling…", plain},
    {"outgoing ringing", out, CallPhase::ringing, false, {}, 0, {}, {}, "Ringing…", plain},
    {"incoming ringing", in, CallPhase::ringing, false, {}, 0, {}, {}, "Incoming call", plain},
    {"connecting", in, CallPhase::connecting, false, {}, 0, {}, {}, "Connecting…", plain},
    {"active", out, CallPhase::active, false, {}, 0, 10, {}, "1:05", plain},
    {"active, not yet answered", out, CallPhase::active, false, {}, 0, {}, {}, "0:00", plain},
    {"held counts from the hold", out, CallPhase::active, true, {}, 0, 10, {}, "On hold  0:15", plain},
    {"transfer sending", out, CallPhase::active, false, sending, 74, 10, {}, "Transferring to Sara…", plain},
    {"transfer sending while held", out, CallPhase::active, true, sending, 74, 10, {}, "Transferring to Sara…", plain},
    {"transfer failed 4 s ago", out, CallPhase::active, false, failed, 71, 10, {}, "Couldn't transfer to Sara", pink},
    {"transfer failed 5 s ago", out, CallPhase::active, false, failed, 70, 10, {}, "1:05", plain},
    {"transfer done, not yet ended", out, CallPhase::active, false, done, 74, 10, {}, "1:05", plain},
    {"ended unanswered", out, CallPhase::ended, false, {}, 0, {}, QStringLiteral("busy"), "Busy", pink},
    {"ended after talking", in, CallPhase::ended, false, {}, 0, 10, QStringLiteral("BYE"), "Call ended · 1:00", pink},
    {"ended held", in, CallPhase::ended, true, {}, 0, 10, {}, "Call ended · 1:00", pink},
    {"ended by a transfer", out, CallPhase::ended, false, done, 69, 10, {}, "Transferred to Sara · 1:00", green},
    {"ended while a transfer was sent", out, CallPhase::ended, false, sending, 69, {}, {}, "Transferred to Sara", green},
    {"ended after a failed transfer", out, CallPhase::ended, false, failed, 69, 10, QStringLiteral("no answer"),
     "No answer · 1:00", pink},
};

// Knows one number and returns nothing for others, as a directory lookup without a match would.
TargetName sara()
{
    return [](const QString& target) -> std::optional<QString> {
        if (target == QStringLiteral("1205"))
            return QStringLiteral("Sara");
        return std::nullopt;
    };
}

} // namespace

TEST(CallScreenText, StatusLineAndColourByPhaseDirectionHoldTransferAndEnd)
{
    // The language is shared by the whole process, so a test sets the one it needs first and puts
    // English back after using Persian.
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    for (const Row& r : rows) {
        const CallInfo c = callOf(r);
        // The order is held since, ended at, now. The "ended held" row sets all three and still
        // expects 1:00, so the length of an ended call runs from answer to end and the hold takes
        // nothing off.
        ScreenMoments m{r.held ? std::optional(at(60)) : std::nullopt,
                        c.isEnded() ? std::optional(at(70)) : std::nullopt, at(75)};
        EXPECT_EQ(statusText(c, m, sara()), QString::fromUtf8(r.status)) << r.what;
        EXPECT_EQ(statusColour(c, m.now), r.colour) << r.what;
    }
}

TEST(CallScreenText, TransferTargetWithoutSameNumberMatchIsShownAsTyped)
{
    // The name, status and colour fields are blank because this test doesn't read them.
    Row r{"", CallDirection::outgoing, CallPhase::active, false, TransferStatus::sending, 0, 0, {}, "", 0};
    CallInfo c = callOf(r);
    // An empty lookup function and, below, one that finds nothing must both fall back to the
    // number, so the code has to check the function before calling it.
    EXPECT_EQ(*transferText(c, at(1), {}), QStringLiteral("Transferring to 1205…"));
    EXPECT_EQ(*transferText(c, at(1), [](const QString&) { return std::optional<QString>(); }),
              QStringLiteral("Transferring to 1205…"));
}

TEST(CallScreenText, AnEndedCallCountsToNowUntilItsEndIsNoted)
{
    Row r{"", CallDirection::incoming, CallPhase::ended, false, {}, 0, 0, {}, "", 0};
    const CallInfo c = callOf(r);
    // Answered at 0 with no end noted, the call counts to now: 125 s is 2:05. Below, the noted end
    // of 3725 s wins over now at 9000 and gives 1 h 2 min 5 s, with the minutes padded once there
    // are hours.
    EXPECT_EQ(endedLine(c, {std::nullopt, std::nullopt, at(125)}, {}), QStringLiteral("Call ended · 2:05"));
    EXPECT_EQ(endedLine(c, {std::nullopt, at(3725), at(9000)}, {}), QStringLiteral("Call ended · 1:02:05"));
}

TEST(CallScreenText, NameAndNumberLines)
{
    struct Case {
        const char* what;
        std::optional<QString> remoteName, callerName, room;
        l10n::AppLanguage language;
        const char* name;
        bool numberLine;
    };
    // The name is picked in the order room, colleague, remote name, number. The number line is
    // dropped when it would repeat the name exactly; in Persian the shown digits differ from the
    // stored ones, so it stays.
    const Case cases[] = {
        {"number only", {}, {}, {}, l10n::AppLanguage::en, "0912 123", false},
        {"number only, Persian digits", {}, {}, {}, l10n::AppLanguage::fa, "۰۹۱۲ ۱۲۳", true},
        {"remote name", QStringLiteral("Ali"), {}, {}, l10n::AppLanguage::en, "Ali", true},
        {"colleague over remote name", QStringLiteral("Ali"), QStringLiteral("Ali Rezaei"), {}, l10n::AppLanguage::en,
         "Ali Rezaei", true},
        {"room over everything", QStringLiteral("Ali"), QStringLiteral("Ali Rezaei"), QStringLiteral("Sara & Reza"),
         l10n::AppLanguage::en, "Sara & Reza", true},
        {"a name equal to the number", QStringLiteral("0912 123"), {}, {}, l10n::AppLanguage::en, "0912 123", false},
    };
    for (const Case& k : cases) {
        // Must come before shownName, which localises the digits as it builds the name.
        l10n::setCurrentLanguage(k.language);
        CallInfo::Fields f;
        f.remoteNumber = QStringLiteral("0912 123");
        f.remoteName = k.remoteName;
        const QString shown = shownName(CallInfo(f), k.callerName, k.room);
        EXPECT_EQ(shown, QString::fromUtf8(k.name)) << k.what;
        // The comparison is with the number as stored, not as localised.
        EXPECT_EQ(showsNumberLine(shown, f.remoteNumber), k.numberLine) << k.what;
    }
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    EXPECT_TRUE(showsNumberLine(QStringLiteral("+98912"), QStringLiteral("98912"))) << "a plus sign is a difference";
}

TEST(CallScreenText, CompactHeaderLines)
{
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    // The transfer title takes the name in, the add title ignores it, and the keypad title is the
    // name alone.
    EXPECT_EQ(compactTitle(Panel::transfer, QStringLiteral("Sara")), QStringLiteral("Transfer Sara"));
    EXPECT_EQ(compactTitle(Panel::add, QStringLiteral("Sara")), QStringLiteral("Add to call"));
    EXPECT_EQ(compactTitle(Panel::keypad, QStringLiteral("Sara")), QStringLiteral("Sara"));

    Row active{"", CallDirection::outgoing, CallPhase::active, false, {}, 0, 10, {}, "", 0};
    Row held = active;
    held.held = true;
    Row dialing{"", CallDirection::outgoing, CallPhase::dialing, false, {}, 0, {}, {}, "", 0};
    // Its transfer time stays at t0, 75 s before now, and the text is still expected: the 5 s
    // limit is for failures, not for a transfer being sent.
    Row sending = active;
    sending.transfer = TransferStatus::sending;
    // The hold moment is given to calls that aren't held too. The active one must still read 1:05,
    // so the held flag decides, not the moment.
    const ScreenMoments m{at(60), std::nullopt, at(75)};
    EXPECT_EQ(compactSubtitle(callOf(active), m, {}), QStringLiteral("On call · 1:05"));
    EXPECT_EQ(compactSubtitle(callOf(held), m, {}), QStringLiteral("On hold · 0:15"));
    EXPECT_EQ(compactSubtitle(callOf(dialing), m, {}), QStringLiteral("Calling…"));
    EXPECT_EQ(compactSubtitle(callOf(sending), m, sara()), QStringLiteral("Transferring to Sara…"));
}

TEST(CallScreenText, PersianStatusKeepsTimesLeftToRight)
{
    l10n::setCurrentLanguage(l10n::AppLanguage::fa);
    Row held{"", CallDirection::outgoing, CallPhase::active, true, {}, 0, 10, {}, "", 0};
    const QString text = statusText(callOf(held), {at(60), std::nullopt, at(75)}, {});
    // The invisible isolate marks around the time are part of the expected string; an edit that
    // drops them makes the comparison fail.
    EXPECT_EQ(text, QStringLiteral("در انتظار  \u2066۰:۱۵\u2069"));
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
}

TEST(CallScreenText, EndReasonsInEnglishAndPersian)
{
    using R = sip::EndReason;
    const std::vector<std::pair<R, QString>> rows = {
        {R::busy, QStringLiteral("Busy")},
        {R::declined, QStringLiteral("Declined")},
        {R::notAvailable, QStringLiteral("Not available")},
        {R::noAnswer, QStringLiteral("No answer")},
        {R::answeredElsewhere, QStringLiteral("Answered on another device")},
        {R::noAudio, QStringLiteral("Couldn't connect the call's audio")},
        {R::ended, QStringLiteral("Call ended")},
    };
    for (const auto& [reason, text] : rows)
        EXPECT_EQ(endedText(reason), text) << text.toStdString();
    l10n::setCurrentLanguage(l10n::AppLanguage::fa);
    // A reason given as text must reach the same translated words as the enum value.
    EXPECT_EQ(endedText(QStringLiteral("busy")), QStringLiteral("مشغول"));
    // This proves just that a translation differs from the English; a reason without one would
    // come back unchanged and fail here.
    for (const auto& [reason, text] : rows)
        EXPECT_NE(endedText(reason), text) << "no Persian words for " << text.toStdString();
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
}
