#pragma once
// What the Inbox shows and how its voicemail and feedback lists are filtered, focused and
// flashed, as one value for its views: read from the shared inbox navigation state
// (inbox_state.h), which every screen that opens the Inbox writes, and written back there.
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
    InboxPicks build(state::Ref& ref) override;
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
    // The call history's way in: the Inbox on the voicemail left during a call, alone, until
    // the user chooses "Show all".
    void focusVoicemail(state::Container& c, const QString& id);
    void openFeedback(state::Container& c, const QString& id);

private:
    state::Container* m_container = nullptr;
};

extern const state::NotifierProvider<InboxState> inboxStateProvider;

// Whether the filter button shows as active for the shown segment.
bool filterActive(const InboxPicks& picks, InboxSegment shown);

} // namespace kivo::inbox
