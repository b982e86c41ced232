#pragma once
// What the Inbox shows and how its voicemail and feedback lists are filtered, focused and
// flashed; it outlives the view for the whole run and is never saved, so every start opens on
// Chats with nothing filtered.
//
// This holder stands in for the shared inbox navigation state (the kind, the filters and the
// focus that the chat lists also read) until that lands; its operations are the ones the rest
// of the app calls, so the swap changes only this file and its users' includes.
#include "inbox_filters.h"

#include "core/state/container.h"

#include <QString>
#include <optional>

namespace kivo::inbox {

struct InboxPicks {
    InboxSegment segment = InboxSegment::chat;
    bool voicemailNewOnly = false;
    QString voicemailMailbox;
    bool feedbackNewOnly = false;
    QString feedbackBox;
    std::optional<QString> voicemailFocus;
    std::optional<QString> voicemailFound;
    std::optional<QString> feedbackFound;
    bool operator==(const InboxPicks&) const = default;
};

class InboxState : public state::Notifier<InboxPicks> {
public:
    InboxPicks build(state::Ref&) override { return {}; }
    void setSegment(InboxSegment s);
    void setVoicemailNewOnly(bool on);
    void setVoicemailMailbox(const QString& mailbox);
    void setFeedbackNewOnly(bool on);
    void setFeedbackBox(const QString& box);
    void setVoicemailFocus(std::optional<QString> id);
    void clearVoicemailFound();
    void clearFeedbackFound();
    // The search's way in: the kind, the found id (and no focus), then the Inbox section.
    void openVoicemail(state::Container& c, const QString& id);
    void openFeedback(state::Container& c, const QString& id);

private:
    template <class F>
    void change(F f)
    {
        InboxPicks p = state();
        f(p);
        setState(std::move(p));
    }
};

extern const state::NotifierProvider<InboxState> inboxStateProvider;

// Whether the filter button shows as active for the shown segment.
bool filterActive(const InboxPicks& picks, InboxSegment shown);

} // namespace kivo::inbox
