/*
 * Turns each send into a pending entry of the notifier's list, passes the text to the chat source
 * and marks the entry sent or failed when the answer arrives. The container pointer is set in
 * build, so send and ended depend on build having run. A generation number ties each answer to the
 * session that asked: build raises it, and an answer carrying an older number changes nothing.
 */
#include "chat_sends.h"

#include "chat_drafts.h"
#include "chat_source.h"
#include "chat_timeline.h"
#include "features/inbox/inbox_log.h"
#include "core/session/session_providers.h"
#include "core/state/clock.h"

namespace kivo::inbox {

QList<OutgoingText> ChatSends::build(state::Ref& ref)
{
    // A new session starts with no sends; answers for the old one are dropped.
    ref.watch(session::apiProvider);
    m_container = &ref.container();
    // Local ids start over with each build, so an old answer may carry an id that is in use again;
    // the generation tells the two apart.
    m_nextLocal = firstLocalId;
    ++m_generation;
    return {};
}

qint64 ChatSends::send(const QString& conversation, const QString& raw, SendDone done)
{
    const QString text = raw.trimmed();
    const auto source = m_container ? m_container->read(chatSourceProvider) : nullptr;
    if (text.isEmpty() || conversation.isEmpty() || !source || !source->ready())
        return 0;
    // Every listener has seen how the earlier sends ended.
    QList<OutgoingText> list = state();
    list.removeIf([](const OutgoingText& o) { return o.stage != OutgoingText::Stage::sending; });
    OutgoingText o;
    o.id = m_nextLocal++;
    o.conversation = conversation;
    o.text = text;
    o.createdAt = m_container->read(state::clockProvider)->now().toSecsSinceEpoch();
    list.append(o);
    // The draft goes before the composer empties, so the cleared text is no new draft.
    m_container->notifier(chatDraftsProvider).sent(conversation);
    // The pending entry is in the list before the request starts, so even an answer that comes at
    // once finds its id there.
    setState(list);
    const std::weak_ptr<bool> alive = this->alive();
    const quint64 generation = m_generation;
    source->send(conversation, text, [this, alive, generation, id = o.id, done](api::ApiResult<qint64> r) {
        // Tested before any member is touched, because the captured `this` may be gone by the time
        // the answer comes.
        if (alive.expired())
            return;
        const QString failure = r ? QString() : r.error().message();
        ended(id, generation, failure, r ? r.value() : 0);
        // ended drops a stale answer without saying so, hence the same test again: `done` hears
        // nothing about an earlier session.
        if (done && generation == m_generation)
            done(failure);
    });
    return o.id;
}

void ChatSends::ended(qint64 id, quint64 generation, const QString& failure, qint64 serverId)
{
    if (generation != m_generation)
        return;
    QList<OutgoingText> list = state();
    for (OutgoingText& o : list) {
        if (o.id != id)
            continue;
        o.stage = failure.isEmpty() ? OutgoingText::Stage::sent : OutgoingText::Stage::failed;
        o.serverId = serverId;
        if (!failure.isEmpty()) {
            qCWarning(inboxLog) << "a message was not sent:" << failure;
            // Kept for another try, but never over what the user has typed since.
            const ChatDraftMap drafts = m_container->read(chatDraftsProvider);
            // Spaces alone count as blank: after "hi" fails, a draft of "  " becomes "hi", while a
            // draft of "wait" stays.
            if (drafts.value(o.conversation).body.trimmed().isEmpty())
                m_container->notifier(chatDraftsProvider).write(o.conversation, o.text);
        }
    }
    setState(list);
}

const state::NotifierProvider<ChatSends> chatSendsProvider("chatSends");

qint64 sendChatText(state::Container& c, const QString& conversation, const QString& text, SendDone done)
{
    return c.notifier(chatSendsProvider).send(conversation, text, std::move(done));
}

} // namespace kivo::inbox
