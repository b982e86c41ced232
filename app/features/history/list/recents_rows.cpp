/*
 * Turns the calls behind one row into its title, missed flag, subtitle line and menu labels. The
 * functions keep no state of their own: everything comes in as calls, context and translation, so
 * a row can be worked out again at any time. callLine reads status, number and direction from the
 * first call of the group, while rowMissed looks at the whole group. Subtitle parts pass through
 * tr here, but menu labels are returned in English.
 */
#include "recents_rows.h"

#include "features/calls/callable.h"
#include "core/recording/recording_rules.h"

namespace kivo::history {

namespace {

const QString unknownNumber = QStringLiteral("Unknown");

// The order decides: a running call wins over an outcome, and an outcome over who answered. No
// value means there is nothing special to report, which lets callLine fall back to the direction.
std::optional<QString> statusOf(const api::CallRecord& call)
{
    if (call.active)
        return QStringLiteral("In progress");
    if (const std::optional<QString> outcome = call.notConnected()) {
        if (*outcome == QLatin1String("cancelled"))
            return QStringLiteral("Cancelled");
        if (*outcome == QLatin1String("busy"))
            return QStringLiteral("Busy");
        if (*outcome == QLatin1String("noAnswer"))
            return QStringLiteral("No answer");
        // Any outcome not named above lands here, so an unfamiliar value still gets a text.
        return QStringLiteral("Call failed");
    }
    if (!call.answeredByName)
        return std::nullopt;
    // An empty name differs from an absent one: somebody else answered, but who is not known.
    return call.answeredByName->isEmpty() ? QStringLiteral("Answered by a colleague")
                                          : QStringLiteral("Answered by ") + *call.answeredByName;
}

} // namespace

QString rowName(const api::CallRecord& first, const std::optional<QString>& name, const Translate& tr)
{
    if (name)
        return *name;
    if (first.originName)
        return *first.originName;
    return first.number == unknownNumber ? tr(unknownNumber) : first.number;
}

bool rowMissed(const QList<api::CallRecord>& calls)
{
    // Without this an empty list would pass through the loop and count as missed.
    if (calls.isEmpty())
        return false;
    for (const api::CallRecord& c : calls) {
        if (!c.isMissed())
            return false;
    }
    return true;
}

CallLine callLine(const QList<api::CallRecord>& calls, const RowContext& context, const Translate& tr)
{
    CallLine line;
    if (calls.isEmpty())
        return line;
    const api::CallRecord& call = calls.front();
    const bool missed = rowMissed(calls);
    // The directory may still be loading, so an internal call to a number shaped like an extension
    // counts as well.
    const bool colleagueOrExtension = context.colleagueExtensions.contains(call.number)
        || (call.direction == api::CallRecordDirection::internal && isExtensionLike(call.number));
    const bool serviceCode = isServiceCode(call.number);
    if (calls.size() == 1)
        line.voicemail = voicemailOfCall(call, context.voicemail);
    const std::optional<QString> status = statusOf(call);
    line.inProgress = call.active;
    if (!colleagueOrExtension)
        line.tag = lineTag(context.profile, call);
    // A service code can pass the extension test too; leaving this empty keeps "Ext." off it and
    // lets the direction step name it.
    const QString extension = colleagueOrExtension && !serviceCode ? tr(QStringLiteral("Ext. ") + call.number) : QString();

    std::optional<QString> direction;
    // The direction is a last resort, for when nothing else describes the call. An answered
    // inbound call from outside reads "Incoming" without a line tag; with a tag the text stays
    // empty and the tag speaks for it. A missed call gets no direction either.
    if (!status && !line.tag && extension.isEmpty() && !missed) {
        switch (call.direction) {
        case api::CallRecordDirection::inbound:
            direction = QStringLiteral("Incoming");
            break;
        case api::CallRecordDirection::outbound:
            direction = QStringLiteral("Outgoing");
            break;
        case api::CallRecordDirection::internal:
            direction = serviceCode ? QStringLiteral("Service code") : QStringLiteral("Outgoing");
            break;
        }
    }
    QStringList parts;
    if (status)
        parts.append(tr(*status));
    if (direction)
        parts.append(tr(*direction));
    if (!extension.isEmpty())
        parts.append(extension);
    // The direction needs an empty status and extension, so at most two parts meet here: a busy
    // call to colleague 204 gives "Busy · Ext. 204" in English.
    line.text = parts.join(QStringLiteral(" · "));
    // The title already shows a named code's name; the line shows the code itself.
    if (serviceCode && context.serviceCodeNames.contains(call.number) && line.text == tr(QStringLiteral("Service code")))
        line.text = call.number;
    // AI results earn the mark on their own, even when there is no recording to play.
    line.recordingMark = recording::hasPlayableRecording(call) || !call.ai.isEmpty();
    return line;
}

bool offersMessage(const api::CallRecord& call, bool canSendSms, bool colleague)
{
    // A colleague needs no SMS channel, only a callable number; anyone else needs SMS and a number
    // that is not an extension.
    return calls::callable(call.number) && (colleague || (canSendSms && !isExtensionLike(call.number)));
}

QStringList callMenuEntries(const api::CallRecord& call, bool canSendSms)
{
    QStringList entries;
    // A caller who gave no number: nothing to call, edit, text or copy.
    if (calls::callable(call.number)) {
        entries.append(QStringLiteral("Call back"));
        if (!isServiceCode(call.number))
            entries.append(QStringLiteral("Edit before calling"));
        if (canSendSms && !isExtensionLike(call.number))
            entries.append(QStringLiteral("Send SMS"));
        entries.append(QStringLiteral("Copy number"));
    }
    // Added outside the number check, so the menu is never empty, even for a caller without a
    // number.
    entries.append(QStringLiteral("Call details"));
    if (recording::hasPlayableRecording(call))
        entries.append(QStringLiteral("Play recording"));
    return entries;
}

} // namespace kivo::history
