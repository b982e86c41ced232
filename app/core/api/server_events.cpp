/*
 * Publishes the server's event stream as provider values for as long as a signed-in client exists;
 * without a client or token, no stream is opened.
 */
#include "server_events.h"

#include "core/api/api_result.h"
#include "core/api/event_stream.h"
#include "core/api/kivo_api.h"
#include "core/session/session_providers.h"

#include <QUrl>
#include <memory>

namespace kivo::api {

const state::AsyncProvider<KivoEvent> kivoEventsProvider(
    "kivoEvents", [](state::Ref& ref, state::Resolver<KivoEvent> done) {
        const std::shared_ptr<KivoApi> client = ref.watch(session::apiProvider);
        if (!client || !client->token())
            return;
        auto stream = std::make_shared<EventStream>(QUrl(client->server()), *client->token(),
                                                    QString::fromLatin1(KivoApi::appVersion));
        // Numbers events from 1, so two in a row with the same name still differ.
        auto seq = std::make_shared<quint64>(0);
        QObject::connect(stream.get(), &EventStream::event, stream.get(), [done, seq](const QString& name) {
            done(KivoEvent{name, ++*seq});
        });
        QObject::connect(stream.get(), &EventStream::signedOut, stream.get(), [done] {
            done.fail(std::make_exception_ptr(KivoApiException(QStringLiteral("Signed out"), 401)));
        });
        // This capture keeps the stream alive; the handlers above leave it out, which avoids a
        // reference cycle.
        ref.onDispose([stream] { stream->cancel(); });
        stream->start();
    });

} // namespace kivo::api
