#pragma once
// Which kind of item the Inbox shows, the filters of its lists, the voicemail or recording that
// is focused or found, and which conversation is selected, waiting to be opened or open. Other
// screens open the Inbox on something only through these. None is saved or ever disposed:
// each starts at its initial value with the app and lives for the whole run.
#include "core/state/container.h"
#include "core/widgets/found_item.h"

#include <QString>
#include <optional>

namespace kivo::inbox {

// In the order of the Inbox's segments.
enum class InboxKind { chat, voicemail, feedback };

class InboxKindController : public state::Notifier<InboxKind> {
public:
    InboxKind build(state::Ref&) override { return InboxKind::chat; }
    void set(InboxKind kind) { setState(kind); }
};

// One filter value, given when its provider is made.
template <class T>
class Pick : public state::Notifier<T> {
public:
    explicit Pick(T initial)
        : m_initial(std::move(initial))
    {
    }
    T build(state::Ref&) override { return m_initial; }
    T set(T value)
    {
        this->setState(value);
        return value;
    }

private:
    T m_initial;
};

// A conversation id or none.
class ChatChoice : public state::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build(state::Ref&) override { return std::nullopt; }
    void set(std::optional<QString> id) { setState(std::move(id)); }
};

using SelectedChat = ChatChoice;
using PendingChat = ChatChoice;
using VoicemailFocus = ChatChoice;

// The conversation whose chat screen is open. Two chat screens overlap while the split view
// switches conversations, so a closing screen clears only its own id and never the newcomer's.
class OpenChat : public ChatChoice {
public:
    void clearIf(const QString& id)
    {
        if (state() == id)
            set(std::nullopt);
    }
};

// Only its changes mean something: each one asks the chat list to start a new conversation.
class NewConversationRequest : public state::Notifier<int> {
public:
    int build(state::Ref&) override { return 0; }
    int request()
    {
        const int before = state();
        setState(before + 1);
        return before;
    }
};

extern const state::NotifierProvider<InboxKindController> inboxKindProvider;
// none: every conversation; "": the colleague chats only; else one SMS channel's id.
extern const state::NotifierProvider<Pick<std::optional<QString>>> chatLineFilterProvider;
extern const state::NotifierProvider<Pick<bool>> voicemailNewOnlyProvider;
extern const state::NotifierProvider<Pick<QString>> voicemailMailboxProvider; // "": every mailbox
extern const state::NotifierProvider<Pick<bool>> feedbackNewOnlyProvider;
extern const state::NotifierProvider<Pick<QString>> feedbackBoxProvider; // "": every box
extern const state::NotifierProvider<VoicemailFocus> voicemailFocusProvider;
extern const state::NotifierProvider<widgets::FoundItem> voicemailFoundProvider;
extern const state::NotifierProvider<widgets::FoundItem> feedbackFoundProvider;
extern const state::NotifierProvider<OpenChat> openChatProvider;
extern const state::NotifierProvider<SelectedChat> selectedChatProvider;
extern const state::NotifierProvider<PendingChat> pendingChatProvider;
extern const state::NotifierProvider<NewConversationRequest> newConversationRequestProvider;

} // namespace kivo::inbox
