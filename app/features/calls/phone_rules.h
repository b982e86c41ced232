#pragma once
// The phone panel's rules: whether the dial pad can call on the chosen line, the candidates
// and recency scores behind its suggestions, the recent numbers offered for an empty field,
// and what a call ID found in the loaded history answers.
#include "core/api/call_record.h"
#include "core/api/directory_models.h"
#include "core/session/active_line.h"
#include "core/sip/sip_status.h"
#include "core/state/container.h"
#include "dial_matcher.h"
#include "call_lookup.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace kivo::calls {

struct DialReadiness {
    bool ready = false;
    bool connecting = true;
    QString statusText; // English
    bool operator==(const DialReadiness&) const = default;
};
// With two or more lines and a chosen sender, only that sender's line counts.
DialReadiness dialReadiness(const QList<session::LineState>& lines, const std::optional<session::Sender>& sender,
    const std::optional<sip::SipStatus>& status);

// Colleagues first, then every loaded call with a number, as the matcher walks them.
DialCandidates dialCandidates(const QList<api::Colleague>& people, const QList<api::CallRecord>& calls);
// Outbound calls weigh most, then answered internal, then answered inbound, unanswered least.
double callWeight(const api::CallRecord& call);
DialScores historyScores(const QList<api::CallRecord>& calls, const QDateTime& now);

// Up to three dialled numbers, once per number key, named when a candidate has that number.
QList<DialMatch> recentMatches(const QStringList& dialled, const DialCandidates& candidates);

// A call of the loaded history with that ID: its number when it has a digit, else an empty
// answer; none when the history does not hold it.
std::optional<CallLookup> lookupInHistory(const QList<api::CallRecord>& calls, const QString& callId);
CallLookup lookupAnswer(const std::optional<api::CallRecord>& record);

// Asks the server for the call with that ID among the user's own; a failed request, or no
// session, answers `failed`. Tests put their own in its place.
using ServerCallLookup = std::function<void(const QString& callId, std::function<void(CallLookup)> done)>;
extern const state::Provider<ServerCallLookup> serverCallLookupProvider;

} // namespace kivo::calls
