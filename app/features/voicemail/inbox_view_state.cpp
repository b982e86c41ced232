/*
 * Changes the Inbox picks and opens the Inbox on a found item. Each operation edits a copy of the
 * picks through change and sets it as one new state, so listeners don't see a half-made
 * combination.
 */
#include "inbox_view_state.h"

#include "core/navigation/navigation.h"

namespace kivo::inbox {

void InboxState::setSegment(InboxSegment s) { change([&](InboxPicks& p) { p.segment = s; }); }
void InboxState::setVoicemailNewOnly(bool on) { change([&](InboxPicks& p) { p.voicemailNewOnly = on; }); }
void InboxState::setVoicemailMailbox(const QString& m) { change([&](InboxPicks& p) { p.voicemailMailbox = m; }); }
void InboxState::setFeedbackNewOnly(bool on) { change([&](InboxPicks& p) { p.feedbackNewOnly = on; }); }
void InboxState::setFeedbackBox(const QString& b) { change([&](InboxPicks& p) { p.feedbackBox = b; }); }
void InboxState::setVoicemailFocus(std::optional<QString> id)
{
    // Setting a focus also brings up the voicemail segment, as the focus applies to that list;
    // clearing it leaves the segment where it is.
    change([&](InboxPicks& p) {
        p.voicemailFocus = id;
        if (id)
            p.segment = InboxSegment::voicemail;
    });
}
void InboxState::clearVoicemailFound() { change([](InboxPicks& p) { p.voicemailFound.reset(); }); }
void InboxState::clearFeedbackFound() { change([](InboxPicks& p) { p.feedbackFound.reset(); }); }

void InboxState::openVoicemail(state::Container& c, const QString& id)
{
    change([&](InboxPicks& p) {
        p.segment = InboxSegment::voicemail;
        // A focus left from before could keep the found voicemail out of the list.
        p.voicemailFocus.reset();
        p.voicemailFound = id;
    });
    // The picks are set before the section shows, so the Inbox opens on the right segment at once.
    c.notifier(navigation::sectionProvider).show(navigation::AppSection::voicemail);
}

void InboxState::openFeedback(state::Container& c, const QString& id)
{
    change([&](InboxPicks& p) {
        p.segment = InboxSegment::feedback;
        p.feedbackFound = id;
    });
    c.notifier(navigation::sectionProvider).show(navigation::AppSection::voicemail);
}

const state::NotifierProvider<InboxState> inboxStateProvider("inboxState");

// A focus or a found item does not count as a filter here, and chats have no filter in these
// picks, so they give false.
bool filterActive(const InboxPicks& p, InboxSegment shown)
{
    switch (shown) {
    case InboxSegment::voicemail:
        return p.voicemailNewOnly || !p.voicemailMailbox.isEmpty();
    case InboxSegment::feedback:
        return p.feedbackNewOnly || !p.feedbackBox.isEmpty();
    case InboxSegment::chat:
        break;
    }
    return false;
}

} // namespace kivo::inbox
