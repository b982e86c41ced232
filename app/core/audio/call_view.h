#pragma once
// What the sounds and the dial history need to know about the calls: a narrow view of the
// engine's call snapshots, so their rules can be tested with plain tables of calls.
#include "core/state/container.h"

namespace kivo::sip {
class CallInfo;
}

#include <QList>
#include <QString>
#include <optional>

namespace kivo::audio {

struct CallView {
    enum class Stage { dialing, ringing, connecting, active, ended };

    QString id;
    bool outgoing = false;
    Stage stage = Stage::dialing;
    bool muted = false;
    bool held = false;
    bool earlyMedia = false;
    bool continued = false; // taken over from another device
    bool answered = false;  // talking began at some point
    std::optional<QString> endReason;
    QString remoteNumber;

    bool isIncomingRinging() const { return !outgoing && stage == Stage::ringing; }
    bool operator==(const CallView&) const = default;
};

// The shown call (the one the interface treats as current) and every other call that has
// not ended.
struct CallViews {
    std::optional<CallView> shown;
    QList<CallView> others;
    bool operator==(const CallViews&) const = default;
};

// The view of one of the engine's calls.
CallView viewOf(const sip::CallInfo& call);

// The calls of the engine as views: the shown call and the other calls, as the engine's
// providers publish them.
extern const state::Provider<CallViews> callViewsProvider;

enum class CallSound { none, ringtone, ringback };

// The looping sound the shown call asks for.
CallSound callSoundFor(const std::optional<CallView>& shown);
// The first other call that rings here, whose arrival the call-waiting cue announces.
std::optional<QString> waitingCallId(const QList<CallView>& others);
// The end cue of an ended call: "kivo_call_failed" for an outgoing call that was never
// answered and ended for a reason other than a normal hang-up, else "kivo_call_ended".
QString endSoundFor(const CallView& call);

// The cues one change of the shown call plays, in order, and the id of the last call whose
// end cue has played (so each call gets one, though it stays shown as ended for seconds).
struct CueChange {
    QStringList cues;
    std::optional<QString> lastEndedId;
};
CueChange cuesFor(const std::optional<CallView>& previous, const std::optional<CallView>& next,
                  const std::optional<QString>& lastEndedId);

} // namespace kivo::audio
