/*
 * Joins separately stored inbox providers into one InboxPicks value and writes changes back to
 * them. build() watches each source, so the setters do not touch the joined value: they write to a
 * source, and the change comes back through the next build(). The open and focus functions work on
 * the container they are given, and switch to the Inbox's section last, when the state it shows is
 * in place.
 */
#include "inbox_view_state.h"

#include "inbox_state.h"

#include "core/navigation/navigation.h"

namespace kivo::inbox {

InboxPicks InboxState::build(state::Ref& ref)
{
    // Kept for the setters, which write through it and so need build() to have run first.
    m_container = &ref.container();
    InboxPicks p;
    p.segment = InboxSegment(int(ref.watch(inboxKindProvider))); // both in the segments' order
    p.voicemailNewOnly = ref.watch(voicemailNewOnlyProvider);
    p.voicemailMailbox = ref.watch(voicemailMailboxProvider);
    p.feedbackNewOnly = ref.watch(feedbackNewOnlyProvider);
    p.feedbackBox = ref.watch(feedbackBoxProvider);
    p.voicemailFocus = ref.watch(voicemailFocusProvider);
    p.voicemailFound = ref.watch(voicemailFoundProvider);
    p.feedbackFound = ref.watch(feedbackFoundProvider);
    return p;
}

// Converts by number, the reverse of the cast in build(), so a new segment needs the same position
// in both enums.
void InboxState::setSegment(InboxSegment s) { m_container->notifier(inboxKindProvider).set(InboxKind(int(s))); }
void InboxState::setVoicemailNewOnly(bool on) { m_container->notifier(voicemailNewOnlyProvider).set(on); }
void InboxState::setVoicemailMailbox(const QString& m) { m_container->notifier(voicemailMailboxProvider).set(m); }
void InboxState::setFeedbackNewOnly(bool on) { m_container->notifier(feedbackNewOnlyProvider).set(on); }
void InboxState::setFeedbackBox(const QString& b) { m_container->notifier(feedbackBoxProvider).set(b); }
void InboxState::setVoicemailFocus(std::optional<QString> id)
{
    // Setting a focus also brings up the voicemail segment; clearing it leaves the shown segment
    // alone.
    if (id)
        setSegment(InboxSegment::voicemail);
    m_container->notifier(voicemailFocusProvider).set(std::move(id));
}
void InboxState::clearVoicemailFound() { m_container->notifier(voicemailFoundProvider).clear(); }
void InboxState::clearFeedbackFound() { m_container->notifier(feedbackFoundProvider).clear(); }

void InboxState::openVoicemail(state::Container& c, const QString& id)
{
    c.notifier(inboxKindProvider).set(InboxKind::voicemail);
    // An earlier focus would keep the list to that one voicemail, so it is dropped before the
    // found one is shown.
    c.notifier(voicemailFocusProvider).set(std::nullopt);
    c.notifier(voicemailFoundProvider).show(id);
    c.notifier(navigation::sectionProvider).show(navigation::AppSection::voicemail);
}

void InboxState::focusVoicemail(state::Container& c, const QString& id)
{
    c.notifier(inboxKindProvider).set(InboxKind::voicemail);
    c.notifier(voicemailFocusProvider).set(id);
    c.notifier(navigation::sectionProvider).show(navigation::AppSection::voicemail);
}

void InboxState::openFeedback(state::Container& c, const QString& id)
{
    c.notifier(inboxKindProvider).set(InboxKind::feedback);
    c.notifier(feedbackFoundProvider).show(id);
    // Feedback has no section of its own here: it opens the same section as voicemail, and the
    // kind set above picks the segment.
    c.notifier(navigation::sectionProvider).show(navigation::AppSection::voicemail);
}

const state::NotifierProvider<InboxState> inboxStateProvider("inboxState");

bool filterActive(const InboxPicks& p, InboxSegment shown)
{
    // Only the shown segment's picks count: with a mailbox picked and feedback unfiltered, the
    // result is true on voicemail and false on feedback.
    switch (shown) {
    case InboxSegment::voicemail:
        return p.voicemailNewOnly || !p.voicemailMailbox.isEmpty();
    case InboxSegment::feedback:
        return p.feedbackNewOnly || !p.feedbackBox.isEmpty();
    case InboxSegment::chat:
        // The chats' line filter is not part of InboxPicks; InboxModel::filterActive() answers for
        // the chats before it gets here.
        break;
    }
    return false;
}

} // namespace kivo::inbox
