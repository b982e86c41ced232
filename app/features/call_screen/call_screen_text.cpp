/*
 * Turns a call, the moments the screen noted and the current time into translated lines and a
 * colour. A transfer that is being sent or has just failed comes first: statusText and
 * compactSubtitle both ask transferText before they look at the phase. Once the call has ended,
 * transferText gives none and endedLine takes over. No call state is kept here, so durations and
 * the failure notice change only when the functions are asked again with a later time.
 */
#include "call_screen_text.h"

#include "core/l10n/app_language.h"
#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "core/sip/end_reason.h"

namespace kivo::call_screen {

using sip::CallInfo;
using sip::CallPhase;
using sip::TransferStatus;

namespace {

// The limit is exclusive: a failure 4999 ms old is still shown, one 5000 ms old is not.
constexpr qint64 failureShownMs = 5000;

QString tr(const char* english) { return l10n::tr(QString::fromUtf8(english)); }

QString targetName(const QString& target, const TargetName& name)
{
    // No lookup function, no match and an empty match all fall back to the target as it was given.
    if (name)
        if (auto n = name(target); n && !n->isEmpty())
            return *n;
    return target;
}

bool transferWent(const CallInfo& c)
{
    // Sending counts too, so a call that ends before the transfer is confirmed reads as
    // transferred instead of showing its end reason.
    return c.transfer() && (c.transfer()->status == TransferStatus::done || c.transfer()->status == TransferStatus::sending);
}

bool failureShown(const CallInfo& c, const QDateTime& now)
{
    return !c.isEnded() && c.transfer() && c.transfer()->status == TransferStatus::failed
        && c.transfer()->at.msecsTo(now) < failureShownMs;
}

} // namespace

QString ltrRun(const QString& text)
{
    // Empty text gets no isolate marks, so it stays empty for callers that test for that.
    if (l10n::currentLanguage != l10n::AppLanguage::fa || text.isEmpty())
        return text;
    return QChar(0x2066) + text + QChar(0x2069);
}

QString endedText(sip::EndReason reason)
{
    switch (reason) {
    case sip::EndReason::busy:
        return tr("Busy");
    case sip::EndReason::declined:
        return tr("Declined");
    case sip::EndReason::notAvailable:
        return tr("Not available");
    case sip::EndReason::noAnswer:
        return tr("No answer");
    case sip::EndReason::answeredElsewhere:
        return tr("Answered on another device");
    case sip::EndReason::noAudio:
        return tr("Couldn't connect the call's audio");
    case sip::EndReason::ended:
        break;
    }
    return tr("Call ended");
}

QString endedText(const std::optional<QString>& reason) { return endedText(sip::endReasonOf(reason)); }

QString elapsedText(const std::optional<QDateTime>& start, const QDateTime& now)
{
    if (!start || !start->isValid())
        return ltrRun(l10n::localDigits(QStringLiteral("0:00")));
    // A start later than now, as after the clock is set back, counts as zero instead of a negative
    // time.
    const qint64 ms = std::max<qint64>(0, start->msecsTo(now));
    return ltrRun(l10n::formatDuration(std::chrono::milliseconds(ms)));
}

QString shownName(const CallInfo& call, const std::optional<QString>& callerName, const std::optional<QString>& roomName)
{
    if (roomName && !roomName->isEmpty())
        return *roomName;
    if (callerName && !callerName->isEmpty())
        return *callerName;
    return l10n::tr(call.displayName());
}

bool showsNumberLine(const QString& shown, const QString& remoteNumber)
{
    return !remoteNumber.isEmpty() && shown != remoteNumber;
}

std::optional<QString> transferText(const CallInfo& call, const QDateTime& now, const TargetName& name)
{
    if (call.isEnded() || !call.transfer())
        return std::nullopt;
    const sip::CallTransfer& t = *call.transfer();
    if (t.status == TransferStatus::sending)
        return tr("Transferring to") + u' ' + targetName(t.target, name) + QStringLiteral("…");
    if (failureShown(call, now))
        return tr("Couldn't transfer to") + u' ' + targetName(t.target, name);
    return std::nullopt;
}

QString endedLine(const CallInfo& call, const ScreenMoments& m, const TargetName& name)
{
    QString line = transferWent(call) ? tr("Transferred to") + u' ' + targetName(call.transfer()->target, name)
                                      : endedText(call.endReason());
    // Only an answered call gets a duration. It stops at endedAt: answered at 10:00:00 and seen to
    // end at 10:02:05, it stays at 125 seconds however late the line is built. Without endedAt it
    // would grow with now.
    if (call.answeredAt()) {
        const QDateTime until = m.endedAt.value_or(m.now);
        line += l10n::partsSeparator + elapsedText(call.answeredAt(), until);
    }
    return line;
}

QString statusText(const CallInfo& call, const ScreenMoments& m, const TargetName& name)
{
    if (auto t = transferText(call, m.now, name))
        return *t;
    switch (call.phase()) {
    case CallPhase::dialing:
        return tr("Calling…");
    case CallPhase::ringing:
        return call.direction() == sip::CallDirection::incoming ? tr("Incoming call") : tr("Ringing…");
    case CallPhase::connecting:
        return tr("Connecting…");
    case CallPhase::active:
        // The hold is timed from heldSince, not from the answer, and reads 0:00 while no start is
        // noted.
        if (call.held())
            return tr("On hold") + QStringLiteral("  ") + elapsedText(m.heldSince, m.now);
        return elapsedText(call.answeredAt(), m.now);
    case CallPhase::ended:
        return endedLine(call, m, name);
    }
    return {};
}

QRgb statusColour(const CallInfo& call, const QDateTime& now)
{
    // The ended case is decided first because failureShown is false for an ended call.
    if (call.isEnded())
        return transferWent(call) ? 0xFF8BE0A4 : 0xFFFFA9B4;
    if (failureShown(call, now))
        return 0xFFFFA9B4;
    return 0xFFC9CBE6;
}

QString compactTitle(Panel panel, const QString& shown)
{
    switch (panel) {
    case Panel::transfer:
        return tr("Transfer") + u' ' + shown;
    case Panel::add:
        return tr("Add to call");
    default:
        return shown;
    }
}

QString compactSubtitle(const CallInfo& call, const ScreenMoments& m, const TargetName& name)
{
    if (auto t = transferText(call, m.now, name))
        return *t;
    // Both active cases put words before the time, where statusText gives a bare duration for a
    // call that is not held.
    if (call.phase() == CallPhase::active && call.held())
        return tr("On hold") + l10n::partsSeparator + elapsedText(m.heldSince, m.now);
    if (call.phase() == CallPhase::active)
        return tr("On call") + l10n::partsSeparator + elapsedText(call.answeredAt(), m.now);
    return statusText(call, m, name);
}

} // namespace kivo::call_screen
