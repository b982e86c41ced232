/*
 * Applies the Inbox's filters to voicemails and feedback, and builds the mailbox menu and the card
 * texts. The functions keep no state and return new values, leaving the input lists as they are.
 * The list functions keep the input order.
 */
#include "inbox_filters.h"

#include <QMap>
#include <algorithm>

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

bool focusShown(const QList<api::Voicemail>& all, const std::optional<QString>& focusId)
{
    return focusId && std::any_of(all.begin(), all.end(), [&](const api::Voicemail& v) { return v.id == *focusId; });
}

QList<api::Voicemail> listedVoicemails(const QList<api::Voicemail>& all, const VoicemailFilter& filter)
{
    QList<api::Voicemail> out;
    // A focus id that is not in the list is ignored, and the filters below apply as usual.
    if (focusShown(all, filter.focusId)) {
        for (const api::Voicemail& v : all)
            if (v.id == *filter.focusId)
                out.append(v);
        return out;
    }
    for (const api::Voicemail& v : all) {
        // The found item skips both filters, so a voicemail already heard is still listed under
        // newOnly.
        const bool found = filter.foundId && v.id == *filter.foundId;
        if (!found && filter.newOnly && !v.isNew)
            continue;
        if (!found && !filter.mailbox.isEmpty() && v.mailbox != filter.mailbox)
            continue;
        out.append(v);
    }
    return out;
}

QList<FeedbackItem> listedFeedback(const QList<FeedbackItem>& all, const FeedbackFilter& filter)
{
    QList<FeedbackItem> out;
    for (const FeedbackItem& f : all) {
        const bool found = filter.foundId && f.id == *filter.foundId;
        if (!found && !filter.boxId.isEmpty() && f.boxId != filter.boxId)
            continue;
        if (!found && filter.newOnly && !f.isNew)
            continue;
        out.append(f);
    }
    return out;
}

QList<MailboxOption> mailboxOptions(const QList<api::Voicemail>& voicemails)
{
    // QMap orders its keys by plain text comparison, which is the order asked for.
    QMap<QString, QString> labels;
    for (const api::Voicemail& v : voicemails) {
        if (v.mailbox.isEmpty())
            continue;
        // The last voicemail wins even when it has no name: 201 named "Sales", then 201 without a
        // name, is labelled just "201".
        labels[v.mailbox] = v.mailboxName.isEmpty() ? v.mailbox : v.mailbox + u" · "_s + v.mailboxName;
    }
    if (labels.isEmpty())
        return {};
    // The empty value is what VoicemailFilter reads as no mailbox filter.
    QList<MailboxOption> out{{QString(), u"All extensions"_s}};
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        out.append({it.key(), it.value()});
    return out;
}

InboxSegment shownSegment(InboxSegment stored, bool hasFeedbackBox)
{
    // The stored choice is not changed here, only what is shown for it.
    return stored == InboxSegment::feedback && !hasFeedbackBox ? InboxSegment::voicemail : stored;
}

VoicemailLines voicemailLines(const api::Voicemail& v, const std::function<QString(const QString&)>& extension)
{
    VoicemailLines lines;
    lines.title = v.callerName.isEmpty() ? v.callerNumber : v.callerName;
    QStringList parts;
    // Leaves the number out when it already serves as the title. A caller "Front desk" with number
    // 300 gets 300 in the subtitle; a nameless caller has 300 as title only.
    if (lines.title != v.callerNumber && !v.callerNumber.isEmpty())
        parts << v.callerNumber;
    if (!v.callerLabel.isEmpty())
        parts << v.callerLabel;
    if (!v.mailbox.isEmpty()) {
        QString box = extension(v.mailbox);
        if (!v.mailboxName.isEmpty())
            box += u" · "_s + v.mailboxName;
        parts << box;
    }
    lines.subtitle = parts.join(u" · "_s);
    return lines;
}

} // namespace kivo::inbox
