#pragma once
// The incoming banner's rules: which rows it shows under the call, how tall that makes it, and
// the words of its status line.
#include "core/sip/call_info.h"

#include <QDateTime>
#include <QRgb>
#include <QString>
#include <optional>

namespace kivo::call_screen {

struct BannerRows {
    bool notice = false;
    int held = 0;
    bool waiting = false;
    bool operator==(const BannerRows&) const = default;
};

// The rows under the main row. An ended call shows none; a call that itself rings in shows no
// waiting row.
BannerRows bannerRows(const sip::CallInfo& call, bool hasNotice, int heldCalls, bool hasWaiting);
// The content height the banner window is fitted to: the 72-point main row, plus each row below
// with its one-point divider.
int bannerHeight(const BannerRows& rows);

// The status text by phase (translated): held calls count from the answer, as the main row
// always does.
QString bannerStatusText(const sip::CallInfo& call, const QDateTime& now);
// The status text, then the room's head count or the number the call concerns, joined with " · ".
QString bannerStatusLine(const sip::CallInfo& call, const QDateTime& now, std::optional<int> roomPeople,
                         const std::optional<QString>& ourNumberLabel);
// The remote number gets its own line only outside a room, when it is a dialable number and not
// the name itself.
bool bannerShowsNumber(const sip::CallInfo& call, const QString& name, bool inRoom);
// The banner pulses while the call rings in or a second call waits, unless motion is reduced.
bool bannerPulses(const sip::CallInfo& call, bool hasWaiting, bool reducedMotion);
QRgb bannerStatusColour(bool ended, bool dark);

} // namespace kivo::call_screen
