#pragma once
// The one way the app starts an outgoing call, and the hand-off that puts a number into the
// dial pad for editing first. Neither waits for the call: screens follow it through the call
// engine's providers.
#include "core/api/directory_models.h"
#include "core/api/profile.h"
#include "core/state/container.h"

#include <QString>
#include <optional>

namespace kivo::calls {

// The service code that takes over a call running on another of the user's devices.
inline const QString takeOverCode = QStringLiteral("*91");

// Refuses (with a call notice) while a call is connecting or two are up, and dials nothing for
// a caller without a number (see callable); "*91" takes over a call from another device;
// otherwise dials through the given line and caller ID, or the active one.
void placeCall(state::Container& container, const QString& number, const std::optional<api::CallerId>& callerId = {},
    std::optional<int> lineId = {});

// Whose party a typed take-over continues: the live call that started last (the first of those
// that started together), or none when nothing is live.
std::optional<api::LiveCall> takeOverParty(const QList<api::LiveCall>& live);

// Puts the number into the dial pad's field, closes what lies over the shell (the caller pane,
// sheets, pushed pages), shows the keypad section and focuses the field.
void editBeforeCalling(state::Container& container, const QString& number);

} // namespace kivo::calls
