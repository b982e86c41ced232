/*
 * Holds whether the server answers, fed by the API client's signal here and by direct calls to
 * reached() from the event stream's handlers; the latest report wins, and a new client resets it.
 */
#include "server_link.h"

#include "core/api/kivo_api.h"
#include "core/session/session_providers.h"

namespace kivo::data {

const state::NotifierProvider<ServerLinkState> serverLinkProvider("serverLink");

ServerLink ServerLinkState::build(state::Ref& ref)
{
    const std::shared_ptr<api::KivoApi> client = ref.watch(session::apiProvider);
    if (!client)
        return {};
    const QMetaObject::Connection link = QObject::connect(client.get(), &api::KivoApi::reached, client.get(),
        [this, alive = alive()](bool answered, const QString& problem) {
            // The client can outlive this notifier, so a late signal must not touch it.
            if (!alive.expired())
                reached(answered, problem);
        });
    ref.onDispose([link] { QObject::disconnect(link); });
    return {};
}

void ServerLinkState::reached(bool answered, const QString& problem)
{
    setState(answered ? ServerLink{} : ServerLink{false, problem});
}

} // namespace kivo::data
