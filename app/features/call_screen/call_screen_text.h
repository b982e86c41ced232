#pragma once
// The words of the call screen: the name at the top, the number under it, the one status line
// and its colour, the compact header's two lines. Pure functions of the call, the moments the
// screen noted (hold begun, end seen) and now, so each rule is a row of a table.
#include "core/sip/call_info.h"
#include "core/sip/end_reason.h"

#include <QDateTime>
#include <QRgb>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::call_screen {

// A left-to-right run (number, time) set inside text that may be right-to-left: isolated in
// Persian, unchanged in English.
QString ltrRun(const QString& text);

// How an ended call's reason reads, translated.
QString endedText(sip::EndReason reason);
QString endedText(const std::optional<QString>& reason);

// The time since `start` as the call views show it ("0:00" without a start); digits localised.
QString elapsedText(const std::optional<QDateTime>& start, const QDateTime& now);

// Lower panels of the screen, in this order.
enum class Panel { controls, keypad, transfer, add };

struct ScreenMoments {
    std::optional<QDateTime> heldSince;
    std::optional<QDateTime> endedAt;
    QDateTime now;
};

// The name of a transfer target as the dial matcher knows it (a same-number match), or none.
using TargetName = std::function<std::optional<QString>(const QString& target)>;

// The room's name, else the colleague's name, else the call's display name translated.
QString shownName(const sip::CallInfo& call, const std::optional<QString>& callerName,
                  const std::optional<QString>& roomName);
// The number goes under the name only when the shown name is not exactly the number.
bool showsNumberLine(const QString& shownName, const QString& remoteNumber);

// "Transferring to …", or for 5 s after a failure "Couldn't transfer to …"; none otherwise and
// once the call has ended.
std::optional<QString> transferText(const sip::CallInfo& call, const QDateTime& now, const TargetName& name);
// The last line of an ended call: who it went to, or why it ended, and how long it talked.
QString endedLine(const sip::CallInfo& call, const ScreenMoments& m, const TargetName& name);
QString statusText(const sip::CallInfo& call, const ScreenMoments& m, const TargetName& name);
QRgb statusColour(const sip::CallInfo& call, const QDateTime& now);

// The compact header's title and subtitle while a panel other than the controls is open.
QString compactTitle(Panel panel, const QString& shownName);
QString compactSubtitle(const sip::CallInfo& call, const ScreenMoments& m, const TargetName& name);

} // namespace kivo::call_screen
