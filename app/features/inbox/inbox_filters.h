#pragma once
// The Inbox's rules over its lists: which voicemails and feedback recordings are listed under
// the filters, the focus and the found item; the mailboxes the filter menu offers; which
// segment shows; and what a voicemail's card says.
#include "features/inbox/voicemail/feedback_view_data.h"

#include "core/api/account_models.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::inbox {

struct VoicemailFilter {
    bool newOnly = false;
    QString mailbox; // "" every mailbox
    std::optional<QString> focusId;
    std::optional<QString> foundId;
};

// In the server's order. A focus on a voicemail in the list lists it alone, whatever the
// filters; otherwise the found voicemail is always listed and the others obey the filters.
QList<api::Voicemail> listedVoicemails(const QList<api::Voicemail>& all, const VoicemailFilter& filter);
// Whether the focus names a voicemail of the list (the "left during that call" line shows).
bool focusShown(const QList<api::Voicemail>& all, const std::optional<QString>& focusId);

struct FeedbackFilter {
    bool newOnly = false;
    QString boxId; // "" every box
    std::optional<QString> foundId;
};
QList<FeedbackItem> listedFeedback(const QList<FeedbackItem>& all, const FeedbackFilter& filter);

struct MailboxOption {
    QString value;
    QString label; // English; "All extensions" is translated by the view
    bool operator==(const MailboxOption&) const = default;
};
// ("", "All extensions"), then each mailbox named by a voicemail, sorted as plain text, labelled
// "<mailbox> · <name>" by the last voicemail that names it; empty when none names one.
QList<MailboxOption> mailboxOptions(const QList<api::Voicemail>& voicemails);

// The segments in order; a stored Feedback shows as Voicemail while the account has no box,
// so the Feedback segment comes back selected once a box is listed.
enum class InboxSegment { chat = 0, voicemail = 1, feedback = 2 };
InboxSegment shownSegment(InboxSegment stored, bool hasFeedbackBox);

// The card's lines of one voicemail.
struct VoicemailLines {
    QString title;    // the caller's name, else the number
    QString subtitle; // " · "-joined; `extension` makes "Ext. <mailbox>" in the user's language
};
VoicemailLines voicemailLines(const api::Voicemail& v, const std::function<QString(const QString&)>& extension);

} // namespace kivo::inbox
