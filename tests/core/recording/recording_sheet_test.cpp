// The recording sheet's header: what it says of a call of the history and of a voicemail clip,
// the user's own number for the call (as the history reads it), the call ID offered (and
// copied) only for a call of the history, and the recording the engine holds, which the
// shell's "now playing" opens.
#include "core/recording/recording_call.h"
#include "core/recording/recording_player_model.h"
#include "core/recording/recording_sheet_model.h"
#include "features/history/call_facts.h"
#include "features/history/caller/caller_entries.h"

#include "../../features/calls/line_fixtures.h"
#include "playback_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace kivo::recording {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using calls::test::cid;
using calls::test::line;
using calls::test::profileOf;
using test::PlaybackFixture;

TEST(RecordingSheet, TheHeaderOfAHistoryCallAndOfAClip)
{
    PlaybackFixture f;
    session::PhoneSession session;
    session.profile = profileOf({line(1, u"101"_s, {cid(u"02188880000"_s), cid(u"02177770000"_s, u"Sales"_s)})});
    f.c.overrideWith(session::sessionProfileProvider,
                     state::overrideValue(session::sessionProfileProvider, session::SessionProfile{session}));
    history::bindRecordingOurLine(f.c); // as the root does at start

    api::CallRecord history = test::callWith("1765000001.11", {"mixed"});
    history.number = u"09121234567"_s;
    history.ourNumber = u"02177770000"_s;
    history.startedAt = QDateTime::currentDateTime();
    api::CallRecord clip = test::clipCall("vm-7");
    clip.sourceLabel = u"Sales box"_s;
    clip.startedAt = history.startedAt;

    const struct {
        const char* name;
        QVariant call;
        QString kind;   // the details start with it
        QString source;
        QString ours;
        QString callId; // offered for copying
    } cases[] = {
        {"a call of the history", recordingCallValue(history), u"Recording · "_s, {}, u"Sales"_s, u"1765000001.11"_s},
        {"the same call from the caller page's player", history::callEntry(history, {}, false, true)[u"record"_s],
            u"Recording · "_s, {}, u"Sales"_s, u"1765000001.11"_s},
        {"a voicemail clip", recordingCallValue(clip), u"Voicemail · "_s, u"Sales box"_s, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSheetModel sheet(&f.c);
        sheet.setCall(c.call);
        EXPECT_TRUE(sheet.details().startsWith(c.kind)) << sheet.details().toStdString();
        EXPECT_TRUE(sheet.details().endsWith(u" · 1 min"_s)) << sheet.details().toStdString();
        EXPECT_EQ(sheet.source(), c.source);
        EXPECT_EQ(sheet.ours(), c.ours);
        EXPECT_EQ(sheet.callId(), c.callId);
        QGuiApplication::clipboard()->setText(u"before"_s);
        sheet.copyCallId();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.callId.isEmpty() ? u"before"_s : c.callId);
    }
}

TEST(RecordingSheet, NowPlayingOpensTheRecordingTheEngineHolds)
{
    PlaybackFixture f;
    f.signIn();
    RecordingSheetModel sheet(&f.c);
    EXPECT_FALSE(sheet.openCall().isValid()) << "nothing open";
    f.engine().open(test::callWith("c1", {"mixed"}), u"Reza"_s, true);
    EXPECT_EQ(recordingCallOf(sheet.openCall()).id, u"c1"_s);
    EXPECT_EQ(sheet.openTitle(), u"Reza"_s);
}

// A recording that stalled for good says so; trying again opens it afresh where it stood.
TEST(RecordingPlayer, TryingAgainAfterAStallGoesOnWhereItStood)
{
    PlaybackFixture f;
    f.signIn();
    RecordingPlayerModel player(&f.c);
    player.setCall(recordingCallValue(test::callWith("c1", {"mixed"})));
    player.togglePlay();
    f.player(u"rec-c1"_s)->reportPosition(20s);
    for (int k = 0; k <= RecordingPlayback::repairsAllowed; ++k)
        f.clock->advance(RecordingPlayback::stallAfter);
    EXPECT_EQ(player.error(), cannotPlayText());
    EXPECT_FALSE(player.playing());
    f.players->take();
    player.togglePlay();
    EXPECT_EQ(f.players->take(), (QStringList{u"rec-c1 released"_s, u"rec-c1 mode stop"_s,
                                              u"rec-c1 source api/phone/recordings/c1/mixed"_s,
                                              u"rec-c1 restart 20000"_s, u"rec-c1 play"_s}));
    EXPECT_EQ(player.error(), QString());
    EXPECT_TRUE(player.playing());
}

} // namespace
} // namespace kivo::recording
