// What the recording player draws and says: where each loudness bar goes and how strong, a
// call handed through QML, the sides' names and the sheet's details.
#include "core/recording/recording_call.h"
#include "core/recording/wave_lanes.h"
#include "core/l10n/formatters.h"

#include "../../core/l10n/locale_guard.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace kivo::recording {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// The WaveLanes tests fill a WaveLanesInput and check the geometry and opacity that waveLanes
// computes, with pixel values worked out by hand for small sizes. The RecordingCall tests follow a
// call into a QVariant and back, then check the words made from it: the side names and the details
// line. The two groups share no state.
TEST(WaveLanes, OneLaneIsCentredAndDimsWhatIsStillToPlay)
{
    WaveLanesInput in;
    in.in = {0.5, 1.0, 0.0, 0.25};
    in.width = 40;
    in.height = 40;
    in.fraction = 0.4; // past the first two slots' centres (0.125, 0.375), short of the rest
    const WaveLanes lanes = waveLanes(in);
    ASSERT_EQ(lanes.bars.size(), 4);
    EXPECT_DOUBLE_EQ(lanes.stroke, 6);   // 0.6 × the 10 px slot
    EXPECT_DOUBLE_EQ(lanes.middle, 20);
    struct Row {
        double x, top, bottom, opacity;
    };
    // The slots are 10 px wide, so the centres fall at 5, 15, 25 and 35. Half the height is 20 px:
    // 0.5 reaches 10 px each way from the middle, and 0.25 reaches 5 px, already more than the 3.6
    // px stub that silence gets.
    const Row rows[] = {
        {5, 10, 30, 1},    // half of the half height up and down
        {15, 0, 40, 1},    // the loudest bar fills the lane
        {25, 16.4, 23.6, 0.3}, // silence keeps a stub of 0.6 × the stroke; past the playhead
        {35, 15, 25, 0.3},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const WaveBar& b = lanes.bars[i];
        EXPECT_DOUBLE_EQ(b.line.x1(), rows[i].x);
        EXPECT_DOUBLE_EQ(b.line.x2(), rows[i].x);
        // The vertical ends are compared with a tolerance because the stub comes from multiplying
        // by 0.6, which binary floating point can't hold exactly.
        EXPECT_NEAR(b.line.y1(), rows[i].top, 1e-9);
        EXPECT_NEAR(b.line.y2(), rows[i].bottom, 1e-9);
        EXPECT_DOUBLE_EQ(b.opacity, rows[i].opacity);
    }
}

TEST(WaveLanes, TwoLanesMirrorsAndDimming)
{
    struct Case {
        const char* name;
        QString chosen;
        bool real, rtl;
        double firstX, inOpacity, outOpacity;
    };
    // Choosing one side dims the other to 0.3, and placeholder loudness draws both lanes at 0.5.
    // Right to left mirrors the first slot's centre from 5 to 100 - 5 = 95.
    const Case cases[] = {
        {"both heard", u"mixed"_s, true, false, 5, 1, 1},
        {"only in heard", u"in"_s, true, false, 5, 1, 0.3},
        {"only out heard", u"out"_s, true, false, 5, 0.3, 1},
        {"placeholders", u"mixed"_s, false, false, 5, 0.5, 0.5},
        {"right to left", u"mixed"_s, true, true, 95, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WaveLanesInput in;
        in.in = QList<double>(10, 1.0);
        in.out = QList<double>(9, 0.5); // one slot short: that slot has no lower bar
        in.width = 100;
        in.height = 50;
        // With everything already played, no bar is dimmed for being ahead of the playhead, so the
        // opacities come from the chosen side and the placeholder state alone.
        in.fraction = 1;
        in.chosen = k.chosen;
        in.realIn = k.real;
        in.rightToLeft = k.rtl;
        const WaveLanes lanes = waveLanes(in);
        // Ten bars for in and nine for out. They are stored slot by slot, upper before lower,
        // which is why the first two belong to the same slot.
        ASSERT_EQ(lanes.bars.size(), 19);
        const WaveBar& up = lanes.bars[0];
        const WaveBar& down = lanes.bars[1];
        EXPECT_DOUBLE_EQ(up.line.x1(), k.firstX);
        // The half height less 3 px: 22 up from 2 px above the middle, 11 down from 2 below.
        EXPECT_DOUBLE_EQ(up.line.y1(), 23);
        // The middle is 25 and the reach is 25 - 3 = 22, so full loudness runs from 23 up to 1;
        // out's 0.5 reaches 11, from 27 down to 38.
        EXPECT_DOUBLE_EQ(up.line.y2(), 1);
        EXPECT_DOUBLE_EQ(down.line.y1(), 27);
        EXPECT_DOUBLE_EQ(down.line.y2(), 38);
        EXPECT_DOUBLE_EQ(up.opacity, k.inOpacity);
        EXPECT_DOUBLE_EQ(down.opacity, k.outOpacity);
    }
}

TEST(WaveLanes, NarrowSlotsKeepTheThinnestStroke)
{
    WaveLanesInput in;
    // Each slot is 1 px wide, and 0.6 of that would be a 0.6 px stroke; it is raised to the 1.5 px
    // minimum.
    in.in = QList<double>(110, 0.5);
    in.width = 110;
    in.height = 40;
    EXPECT_DOUBLE_EQ(waveLanes(in).stroke, 1.5);
    // Before layout an item can have no width. The answer is then an empty list, even though there
    // are loudness values.
    in.width = 0;
    EXPECT_TRUE(waveLanes(in).bars.isEmpty());
}

TEST(RecordingCall, ARecordPassesThroughWholeAndAMapGivesItsFields)
{
    api::CallRecord call;
    call.id = u"1765000004.4"_s;
    call.myExtension = u"101"_s;
    call.serviceCode = u"*71"_s;
    // serviceCode isn't among the keys of the map below, so its survival shows that the record
    // itself travels, not a selection of fields.
    EXPECT_EQ(recordingCallOf(recordingCallValue(call)).serviceCode, call.serviceCode) << "nothing is lost on the way";

    // A map's duration is a plain number of seconds and its direction is a word that becomes the
    // enum value.
    const api::CallRecord fromMap = recordingCallOf(QVariantMap{{u"id"_s, u"c1"_s}, {u"number"_s, u"105"_s},
        {u"duration"_s, 95}, {u"recordings"_s, QStringList{u"in"_s, u"out"_s}}, {u"direction"_s, u"outbound"_s},
        {u"audioPath"_s, u"/api/phone/voicemails/1/audio"_s}, {u"kindLabel"_s, u"Voicemail"_s}, {u"sourceLabel"_s, u""_s}});
    EXPECT_EQ(fromMap.id, u"c1"_s);
    EXPECT_EQ(fromMap.duration, 95s);
    EXPECT_EQ(fromMap.recordings, (QStringList{u"in"_s, u"out"_s}));
    EXPECT_EQ(fromMap.direction, api::CallRecordDirection::outbound);
    EXPECT_EQ(fromMap.audioPath, u"/api/phone/voicemails/1/audio"_s);
    EXPECT_EQ(fromMap.sourceLabel, std::nullopt) << "an empty label is none";
    // An invalid value gives a record with an empty id instead of failing, so the id tells whether
    // there is a call.
    EXPECT_TRUE(recordingCallOf(QVariant()).id.isEmpty());
}

TEST(RecordingCall, SidesAreNamedByDirection)
{
    using D = api::CallRecordDirection;
    // The order of You and Them flips with the direction. An internal call has neither, only
    // Caller and Answered.
    EXPECT_EQ(sideNames(D::inbound), std::make_pair(u"Them"_s, u"You"_s));
    EXPECT_EQ(sideNames(D::outbound), std::make_pair(u"You"_s, u"Them"_s));
    EXPECT_EQ(sideNames(D::internal), std::make_pair(u"Caller"_s, u"Answered"_s));
}

TEST(RecordingCall, TheSheetsDetails)
{
    // A fixed moment is passed in wherever the current time is needed, so the wording of "when"
    // doesn't depend on the day the test runs.
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0));
    api::CallRecord call;
    call.startedAt = now.addSecs(-3600);
    call.duration = 95s;
    // The tail uses the same formatters as the details, so this checks the order and the
    // separators rather than the wording of dates. It is built before the language changes, so the
    // Persian check below compares only the beginning.
    const QString tail = u" · "_s + l10n::formatWhen(call.startedAt, now) + u" · "_s + l10n::formatDurationWords(95s);
    EXPECT_EQ(recordingDetails(call, now), u"Recording"_s + tail) << "a history call has no kind of its own";
    call.kindLabel = u"Voicemail"_s;
    EXPECT_EQ(recordingDetails(call, now), u"Voicemail"_s + tail);
    // The record still holds the English "Voicemail"; the translation happens when the details are
    // put together, so a stored label follows a change of language.
    l10n::test::LocaleGuard persian(l10n::AppLanguage::fa);
    EXPECT_TRUE(recordingDetails(call, now).startsWith(u"پیام صوتی"_s));
}

} // namespace
} // namespace kivo::recording
