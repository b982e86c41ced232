/*
 * Derives what the call history shows and does from a call record and the user's phone profile:
 * the line and number of ours it concerns, its voicemail, its icon and its time. ourOrAlias()
 * tries the record's own number first and the service code's alias second, while lineTag() has a
 * longer chain of fallbacks. Most functions work on their arguments alone; bindRecordingOurLine()
 * and callBack() read the profile from the container.
 */
#include "call_facts.h"

#include "core/l10n/formatters.h"
#include "core/recording/recording_call.h"
#include "core/session/active_line.h"
#include "core/session/session_providers.h"
#include "core/data/number_key.h"
#include "features/calls/place_call.h"

namespace kivo::history {

namespace {

// The pointer is into the optional passed in and is valid only as long as that is.
const api::PhoneProfile* pointerTo(const std::optional<api::PhoneProfile>& profile)
{
    return profile ? &*profile : nullptr;
}

// The caller ID number a call of ours presents when nothing else names it.
std::optional<QString> defaultNumber(const std::optional<api::PhoneProfile>& profile, const api::CallRecord& call)
{
    if (!profile || call.direction == api::CallRecordDirection::inbound)
        return std::nullopt;
    const api::PhoneLine* line = nullptr;
    // A single line is taken without comparing extensions. With several, the one whose extension
    // equals myExtension is used, and no match gives no number.
    if (profile->lines.size() == 1) {
        line = &profile->lines.front();
    } else {
        for (const api::PhoneLine& l : profile->lines) {
            if (call.myExtension && l.extension == *call.myExtension) {
                line = &l;
                break;
            }
        }
    }
    if (!line || line->callerIds.isEmpty())
        return std::nullopt;
    return line->callerIds.front().number;
}

} // namespace

QMap<QString, QString> serviceCodeNames(const QList<api::PhoneCode>& codes)
{
    QMap<QString, QString> names;
    for (const api::PhoneCode& code : codes) {
        if (code.name.isEmpty())
            continue;
        // The name is stored under the code and under what is dialed for it, so either spelling
        // finds it. A later entry replaces an earlier one with the same key.
        names.insert(code.code, code.name);
        names.insert(code.dial.isEmpty() ? code.code : code.dial, code.name);
    }
    return names;
}

bool isServiceCode(const QString& text)
{
    return text.contains(u'*') || text.contains(u'#');
}

bool isExtensionLike(const QString& text)
{
    // At most six characters, each a digit, "*" or "#": "102" and "*91" pass, while "+98" does
    // not.
    if (text.isEmpty() || text.size() > 6)
        return false;
    for (QChar c : text) {
        if (!c.isDigit() && c != u'*' && c != u'#')
            return false;
    }
    return true;
}

std::optional<api::Voicemail> voicemailOfCall(const api::CallRecord& call,
    const std::optional<QList<api::Voicemail>>& voicemail)
{
    if (!voicemail || call.direction != api::CallRecordDirection::inbound)
        return std::nullopt;
    // A matching call ID wins over a match by time, so the whole list is searched for one first.
    for (const api::Voicemail& v : *voicemail) {
        if (!v.callId.isEmpty() && v.callId == call.id)
            return v;
    }
    // Voicemail and calls spell the same caller differently (+98…, 0…); their keys agree.
    const QString caller = data::numberKey(call.number);
    // An empty key would match every message whose number also gives an empty key.
    if (caller.isEmpty())
        return std::nullopt;
    const QDateTime from = call.startedAt.addSecs(-10);
    // The window runs from 10 seconds before the call to 180 after its duration, ends included: a
    // 60-second call started at 12:00:00 takes messages from 11:59:50 to 12:04:00.
    const QDateTime to = call.startedAt.addSecs(call.duration.count() + 180);
    for (const api::Voicemail& v : *voicemail) {
        // A message that carries a call ID is passed over here: the first loop has already shown
        // that it names a different call.
        if (v.callId.isEmpty() && data::numberKey(v.callerNumber) == caller && v.timestamp >= from && v.timestamp <= to)
            return v;
    }
    return std::nullopt;
}

std::optional<CallSender> senderOfCall(const std::optional<api::PhoneProfile>& profile, const api::CallRecord& call)
{
    return session::senderFor(profile, call.myExtension.value_or(QString()), call.serviceCode, call.inboundDid);
}

QString aliasLabel(const std::optional<api::PhoneProfile>& profile, const api::CallRecord& call)
{
    // The inbound number is not passed here, unlike in senderOfCall(). With no caller ID found the
    // bare code is the label, and without a code the label is empty.
    const auto sender = session::senderFor(profile, call.myExtension.value_or(QString()), call.serviceCode);
    if (sender && sender->first)
        return sender->first->number;
    return call.serviceCode.value_or(QString());
}

std::optional<QString> ourNumber(const std::optional<api::PhoneProfile>& profile, const api::CallRecord& call)
{
    std::optional<QString> label = calls::ourNumberLabel(pointerTo(profile), call.ourNumber);
    // An empty label counts as none, so that ourOrAlias() goes on to the alias.
    if (label && label->isEmpty())
        return std::nullopt;
    return label;
}

std::optional<QString> ourOrAlias(const std::optional<api::PhoneProfile>& profile, const api::CallRecord& call)
{
    if (std::optional<QString> ours = ourNumber(profile, call))
        return ours;
    if (call.serviceCode)
        return aliasLabel(profile, call);
    return std::nullopt;
}

void bindRecordingOurLine(state::Container& container)
{
    state::Container* c = &container;
    // The function reads the profile each time it is called, so it sees the one held at that
    // moment. It keeps a plain pointer, so the container must outlive it.
    const recording::OurLine ours = [c](const api::CallRecord& call) {
        const api::PhoneProfile* profile = c->read(session::sessionProfileProvider).profile();
        return ourOrAlias(profile ? std::optional(*profile) : std::nullopt, call);
    };
    container.overrideWith(recording::recordingOurLineProvider, state::overrideValue(recording::recordingOurLineProvider, ours));
}

std::optional<calls::LineTag> lineTag(const std::optional<api::PhoneProfile>& profile, const api::CallRecord& call)
{
    if (call.direction == api::CallRecordDirection::internal && !call.serviceCode)
        return std::nullopt;
    std::optional<QString> number = call.ourNumber;
    // The record's own number comes first. Failing that, an inbound call takes inboundDid, a call
    // without a service code takes the line's first caller ID, and one with a code takes its
    // alias.
    if (!number) {
        if (call.direction == api::CallRecordDirection::inbound)
            number = call.inboundDid;
        else if (!call.serviceCode)
            number = defaultNumber(profile, call);
        else
            number = aliasLabel(profile, call);
    }
    return calls::lineTagFor(pointerTo(profile), std::nullopt, number);
}

DirectionIcon directionIcon(const api::CallRecord& call)
{
    // The outcome is tested before the direction, so a cancelled internal call shows callEnd. With
    // no outcome, or one not listed here, the comparisons are all false and the direction decides.
    const std::optional<QString> outcome = call.notConnected();
    if (outcome == QLatin1String("cancelled"))
        return DirectionIcon::callEnd;
    if (outcome == QLatin1String("busy"))
        return DirectionIcon::phoneDisabled;
    if (outcome == QLatin1String("noAnswer"))
        return DirectionIcon::phoneMissed;
    if (outcome == QLatin1String("failed"))
        return DirectionIcon::errorOutline;
    switch (call.direction) {
    case api::CallRecordDirection::inbound:
        return call.isMissed() ? DirectionIcon::missedCall : DirectionIcon::incoming;
    case api::CallRecordDirection::outbound:
        return DirectionIcon::outgoing;
    case api::CallRecordDirection::internal:
        // An internal call to "*91" shows the dial pad, one to "102" the outgoing arrow.
        return isServiceCode(call.number) ? DirectionIcon::dialPad : DirectionIcon::outgoing;
    }
    return DirectionIcon::outgoing;
}

QString directionIconName(DirectionIcon icon)
{
    switch (icon) {
    case DirectionIcon::callEnd:
        return QStringLiteral("call-end");
    case DirectionIcon::phoneDisabled:
        return QStringLiteral("phone-disabled");
    case DirectionIcon::phoneMissed:
        return QStringLiteral("phone-missed");
    case DirectionIcon::errorOutline:
        return QStringLiteral("error-outline");
    case DirectionIcon::missedCall:
        return QStringLiteral("call-missed");
    case DirectionIcon::incoming:
        return QStringLiteral("call-incoming");
    case DirectionIcon::outgoing:
        return QStringLiteral("call-outgoing");
    case DirectionIcon::dialPad:
        return QStringLiteral("dial-pad");
    }
    return {};
}

int directionIconSize(const api::CallRecord& call)
{
    return call.notConnected() ? 12 : 15;
}

QString whenText(const QDateTime& time, const QDateTime& now)
{
    // Local calendar days are compared, not elapsed time: a call at 23:50 looked at 20 minutes
    // later gets the day heading, not the clock time.
    if (time.toLocalTime().date() == now.toLocalTime().date())
        return l10n::formatClock(time);
    return l10n::dayHeading(time, now);
}

void callBack(state::Container& container, const api::CallRecord& call)
{
    const session::SessionProfile session = container.read(session::sessionProfileProvider);
    std::optional<api::PhoneProfile> profile;
    if (session.profile())
        profile = *session.profile();
    // The sender pairs a caller ID with a line ID, so the call goes back out the way the record
    // names. Without a sender, placeCall chooses the active line.
    if (const std::optional<CallSender> sender = senderOfCall(profile, call))
        calls::placeCall(container, call.number, sender->first, sender->second);
    else
        calls::placeCall(container, call.number);
}

} // namespace kivo::history
