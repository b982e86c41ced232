/*
 * Replaces the provider of Texting with one whose hooks call the inbox functions and QuickReply.
 * The hooks hold the container and look up the directory when they are called, not when they are
 * built. The provider watches the API client and the start channels, so a change in either builds
 * a new Texting. Without a client it stops after the inbox hooks and leaves the quick-reply hooks
 * as Texting constructs them.
 */
#include "texting_seams.h"

#include "core/call_ui/quick_reply.h"
#include "core/call_ui/texting.h"
#include "core/data/data_providers.h"
#include "core/session/session_providers.h"
#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/chat/chat_sends.h"
#include "features/inbox/chat/chat_start.h"

namespace kivo::root {

namespace {

// Until the directory has settled this gives an empty list, so a quick reply asked for early is
// judged with no colleagues known.
QList<api::Colleague> colleagues(state::Container& c)
{
    const auto directory = c.read(data::directoryProvider);
    const api::DirectoryResult* d = directory.settled();
    return d ? d->people : QList<api::Colleague>();
}

} // namespace

void bindTextingSeams(state::Container& container)
{
    namespace QuickReply = call_ui::QuickReply;
    using call_ui::Texting;
    // The hooks keep this raw pointer, so the container must outlive every Texting built here.
    state::Container* c = &container;
    container.overrideWith(call_ui::textingProvider, std::make_shared<state::Provider<Texting>>(
        call_ui::textingProvider.name(), [c](state::Ref& ref) {
            const std::shared_ptr<api::KivoApi> client = ref.watch(session::apiProvider);
            // What SMS may be offered follows the Inbox's knowledge of this server's channels.
            ref.watch(inbox::startChannelsProvider);
            Texting t;
            t.canSendSms = [c] { return inbox::canSendSms(*c); };
            t.smsChannels = [c] {
                // Channels that are not known yet come out as an empty list, so the caller can't
                // tell them from a server with none.
                return inbox::startChannelsOf(*c, c->read(session::apiProvider)).value_or(QList<api::StartChannel>());
            };
            t.messageColleague = [c](const QString& username, Texting::Done done) {
                inbox::messageColleague(*c, username, std::move(done));
            };
            t.textNumber = [c](const QString& number, const QString& channel, Texting::Done done) {
                inbox::textNumber(*c, number, channel, std::move(done));
            };
            if (!client)
                return t;
            // Outside numbers are offered once the server has said whether it can text them.
            QuickReply::prime(client.get(), [c] { c->invalidate(call_ui::textingProvider); });
            // Held weakly, so a Texting that a screen still keeps does not keep the client alive;
            // each quick-reply hook locks it anew and treats null as signed out.
            const std::weak_ptr<api::KivoApi> weak = client;
            t.canQuickReply = [c, weak](const QString& number) {
                const auto now = weak.lock();
                return now && QuickReply::can(now.get(), colleagues(*c), number);
            };
            t.quickReply = [c, weak](const QString& number, const QString& text, Texting::Done done) {
                const auto now = weak.lock();
                if (!now)
                    return done(QStringLiteral("signed out"));
                // The text goes the way the composer sends, so an open chat shows it pending and
                // a failure keeps it as the conversation's draft.
                QuickReply::Deliver deliver = [c](const QString& conversation, const QString& body,
                                                  std::function<void(const QString&)> sent) {
                    if (!inbox::sendChatText(*c, conversation, body, sent))
                        sent(QStringLiteral("signed out"));
                };
                // Done takes an error text, and an empty one means success: true becomes "" and
                // false becomes "not sent".
                QuickReply::send(now.get(), colleagues(*c), number, text,
                    [done](bool ok) { done(ok ? QString() : QStringLiteral("not sent")); }, std::move(deliver));
            };
            return t;
        }));
}

} // namespace kivo::root
