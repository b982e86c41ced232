#pragma once
// What the greetings section does: record a greeting by dialling its service code on the
// mailbox's line, remove a recorded one, reload the list after a call ends (a greeting may have
// just been recorded in it), and keep no stale greeting audio in the cache.
#include "voicemail_greetings.h"
#include "voicemail_view_actions.h"

#include "core/session/active_line.h"
#include "core/state/clock.h"

#include <chrono>
#include <memory>
#include <optional>

namespace kivo::inbox {

// The first of the user's lines (registered or not) whose extension is the mailbox's, exactly.
std::optional<int> greetingLine(const QList<session::LineState>& lines, const MailboxGreetings& m);

enum class RecordOutcome { calling, callUp, noLine };
// Refused while a call is up; otherwise dials the kind's code through placeCall on the line.
RecordOutcome recordGreeting(state::Container& c, const MailboxGreetings& m, const QString& kind);

// Sends the removal; on success the list reloads and the greeting's cached audio is dropped.
void removeGreeting(state::Container& c, const MailboxGreetings& m, const QString& kind, ActionHooks hooks = {});

// While it lives (the section is on screen), a call that ends reloads the greetings
// `reloadDelay` later, whatever the call was.
class GreetingsCallWatch {
public:
    static constexpr std::chrono::milliseconds reloadDelay{1500};
    explicit GreetingsCallWatch(state::Container& c);

private:
    state::Subscription m_call;
    std::shared_ptr<state::Timer> m_timer;
    bool m_inCall = false;
};

// Kept from start-up for the app's run: follows the greetings, and each time they load again
// drops every cached greeting clip so an old recording never plays again.
extern const state::Provider<bool> greetingsStartupProvider;

} // namespace kivo::inbox
