/*
 * Asks the server for a chat with a colleague and, if the answer still belongs to the current
 * session, opens the Inbox on it. A refusal is logged and passed to done instead, and the screen
 * stays where it is.
 */
#include "message_colleague.h"

#include "chat_providers.h"
#include "inbox_state.h"
#include "voicemail_log.h"

#include "core/navigation/navigation.h"
#include "core/session/session_providers.h"

#include <QPointer>

namespace kivo::inbox {

void messageColleague(state::Container& c, const QString& username, std::function<void(QString)> done)
{
    const auto client = c.read(session::apiProvider);
    if (!client || username.isEmpty())
        return;
    QPointer<state::Container> container(&c);
    // The answer may come after a new sign-in: a conversation of the old server is not opened.
    const std::weak_ptr<api::KivoApi> asked = client;
    client->chatStart({username}, [container, asked, done](api::ApiResult<QString> r) {
        // The weak pointer does not keep the old client alive. If it is gone, or the provider now
        // holds another one, the answer is dropped and done is not called.
        const auto now = asked.lock();
        if (!container || !now || container->read(session::apiProvider) != now)
            return;
        if (!r.ok()) {
            qCWarning(inboxLog) << "the chat was not started:" << r.error().message();
            if (done)
                done(r.error().message());
            return;
        }
        // The reload is asked for first, since the list held so far may lack a conversation just
        // made.
        container->invalidate(chatConversationsProvider);
        container->notifier(navigation::sectionProvider).show(navigation::AppSection::voicemail);
        container->notifier(inboxKindProvider).set(InboxKind::chat);
        container->notifier(pendingChatProvider).set(r.value());
        if (done)
            done({});
    });
}

} // namespace kivo::inbox
