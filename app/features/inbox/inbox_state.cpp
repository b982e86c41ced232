/*
 * Defines the providers that hold the Inbox's shared choices: the kind shown, the filters, and the
 * focused, found, selected or open items. Screens read and change these objects instead of calling
 * each other.
 */
#include "inbox_state.h"

namespace kivo::inbox {

namespace {

// Returns a factory that makes a new Pick from its own copy of `initial`. Pick has no default
// constructor, so its providers need one.
template <class T>
std::function<std::shared_ptr<Pick<T>>()> picking(T initial)
{
    return [initial] { return std::make_shared<Pick<T>>(initial); };
}

} // namespace

const state::NotifierProvider<InboxKindController> inboxKindProvider("inboxKind");
// The type is spelled out because std::nullopt alone would be deduced as std::nullopt_t.
const state::NotifierProvider<Pick<std::optional<QString>>> chatLineFilterProvider(
    "chatLineFilter", state::Dispose::Keep, picking<std::optional<QString>>(std::nullopt));
const state::NotifierProvider<Pick<bool>> voicemailNewOnlyProvider(
    "voicemailNewOnly", state::Dispose::Keep, picking(false));
const state::NotifierProvider<Pick<QString>> voicemailMailboxProvider(
    "voicemailMailbox", state::Dispose::Keep, picking(QString()));
const state::NotifierProvider<Pick<bool>> feedbackNewOnlyProvider(
    "feedbackNewOnly", state::Dispose::Keep, picking(false));
const state::NotifierProvider<Pick<QString>> feedbackBoxProvider("feedbackBox", state::Dispose::Keep, picking(QString()));
const state::NotifierProvider<VoicemailFocus> voicemailFocusProvider("voicemailFocus");
const state::NotifierProvider<widgets::FoundItem> voicemailFoundProvider("voicemailFound");
const state::NotifierProvider<widgets::FoundItem> feedbackFoundProvider("feedbackFound");
const state::NotifierProvider<OpenChat> openChatProvider("openChat");
// SelectedChat, PendingChat and VoicemailFocus are aliases of one type, so the compiler will not
// notice if their providers are mixed up.
const state::NotifierProvider<SelectedChat> selectedChatProvider("selectedChat");
const state::NotifierProvider<PendingChat> pendingChatProvider("pendingChat");
const state::NotifierProvider<NewConversationRequest> newConversationRequestProvider("newConversationRequest");

} // namespace kivo::inbox
