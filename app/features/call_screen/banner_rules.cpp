/*
 * Turns a call's state into the banner's rows, height, status words and colour, keeping no state
 * between calls. bannerStatusText gives the words for the phase, and bannerStatusLine adds a head
 * count or our number to them. The result of bannerRows is what bannerHeight measures, so a row
 * left out there takes no height either. The current time is an argument and is not read here.
 */
#include "banner_rules.h"

#include "call_screen_text.h"
#include "core/l10n/digits.h"
#include "core/l10n/translation.h"
#include "core/sip/end_reason.h"

#include <QRegularExpression>

namespace kivo::call_screen {

using sip::CallPhase;

BannerRows bannerRows(const sip::CallInfo& call, bool hasNotice, int heldCalls, bool hasWaiting)
{
    // Empty rows bring bannerHeight down to the main row's 72 as soon as the call has ended.
    if (call.isEnded())
        return {};
    return {hasNotice, heldCalls, hasWaiting && !call.isIncomingRinging()};
}

int bannerHeight(const BannerRows& rows)
{
    // A notice, two held calls and a waiting call give 72 + 41 + 114 + 105 = 332.
    return 72 + (rows.notice ? 41 : 0) + 57 * rows.held + (rows.waiting ? 105 : 0);
}

QString bannerStatusText(const sip::CallInfo& call, const QDateTime& now)
{
    switch (call.phase()) {
    case CallPhase::dialing:
        return l10n::tr(QStringLiteral("Calling…"));
    case CallPhase::ringing:
        return l10n::tr(call.direction() == sip::CallDirection::incoming ? QStringLiteral("Incoming call")
                                                                          : QStringLiteral("Ringing…"));
    case CallPhase::connecting:
        return l10n::tr(QStringLiteral("Connecting…"));
    case CallPhase::active:
        if (call.held())
            return l10n::tr(QStringLiteral("On hold")) + l10n::partsSeparator + elapsedText(call.answeredAt(), now);
        return elapsedText(call.answeredAt(), now);
    case CallPhase::ended:
        return endedText(call.endReason());
    }
    return {};
}

QString bannerStatusLine(const sip::CallInfo& call, const QDateTime& now, std::optional<int> roomPeople,
                         const std::optional<QString>& ourNumberLabel)
{
    // The head count is one more than roomPeople, so 3 reads as 4 people. Our number is added only
    // outside a room, while the call has not ended and the label is not empty.
    QStringList parts{bannerStatusText(call, now)};
    if (roomPeople)
        parts << l10n::tr(QStringLiteral("{n} people"))
                     .replace(QStringLiteral("{n}"), l10n::localDigits(QString::number(*roomPeople + 1)));
    else if (!call.isEnded() && ourNumberLabel && !ourNumberLabel->isEmpty())
        parts << *ourNumberLabel;
    return l10n::joinParts(parts);
}

bool bannerShowsNumber(const sip::CallInfo& call, const QString& name, bool inRoom)
{
    // Accepts an optional plus and then only digits, * or #, so "+123" passes while a number with
    // letters or an @ gets no line. Being static, the pattern is built once.
    static const QRegularExpression dialable(QStringLiteral("^\\+?[0-9*#]+$"));
    const QString& number = call.remoteNumber();
    return !inRoom && dialable.match(number).hasMatch() && number.compare(name, Qt::CaseInsensitive) != 0;
}

bool bannerPulses(const sip::CallInfo& call, bool hasWaiting, bool reducedMotion)
{
    return !reducedMotion && (call.isIncomingRinging() || hasWaiting);
}

QRgb bannerStatusColour(bool ended, bool dark)
{
    // The values are ARGB with a full alpha byte, which BannerModel keeps by converting them with
    // QColor::fromRgba.
    if (ended)
        return dark ? 0xFFFF8A80 : 0xFFC62828;
    return dark ? 0xFF8CF0AE : 0xFF16803F;
}

} // namespace kivo::call_screen
