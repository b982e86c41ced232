/*
 * Opens an event stream for the current API client and republishes its signals as values of an
 * asynchronous provider. Each name gets a running number and a catch-up flag, while a sign-out
 * becomes an error with status 401. The same signals also report reachability to
 * serverLinkProvider, and a network change makes the stream reconnect. The handlers are connected
 * before the stream starts, so an early signal is not lost.
 */
#include "server_events.h"

#include "core/api/api_result.h"
#include "core/api/event_stream.h"
#include "core/api/kivo_api.h"
#include "core/data/network_watch.h"
#include "core/data/server_link.h"
#include "core/session/session_providers.h"
#include "core/state/clock.h"
#include "core/state/next_turn.h"

#include <QUrl>
#include <memory>

namespace kivo::data {

const state::AsyncProvider<KivoEvent> kivoEventsProvider(
    "kivoEvents", [](state::Ref& ref, state::Resolver<KivoEvent> done) {
        const std::shared_ptr<api::KivoApi> client = ref.watch(session::apiProvider);
        if (!client || !client->hasToken())
            return;
        // Deleted from the event loop: the stream may be replaced from inside one of its signals.
        std::shared_ptr<api::EventStream> stream(client->events(ref.read(state::clockProvider)).release(),
                                            [](api::EventStream* s) {
                                                s->cancel();
                                                s->deleteLater();
                                            });
        // Held by pointer because the handler is a const lambda that must still count; the first
        // event gets seq 1.
        auto seq = std::make_shared<quint64>(0);
        auto connections = std::make_shared<int>(0);
        const std::shared_ptr<state::Clock> clock = ref.read(state::clockProvider);
        const QDateTime started = clock->now();
        QObject::connect(stream.get(), &api::EventStream::event, stream.get(),
            [done, seq, connections, clock, started](const QString& name) {
                bool catchUp = true;
                // The count rises only for "connected", as && stops at other names. A first
                // connection after 1200 ms gives false and one after 7000 ms gives true; a second
                // connection keeps the initial true however quick it was.
                if (name == QLatin1String("connected") && ++*connections == 1)
                    catchUp = started.msecsTo(clock->now()) > kFreshConnectionMs;
                done(KivoEvent{name, ++*seq, catchUp});
            });
        QObject::connect(stream.get(), &api::EventStream::signedOut, stream.get(), [done] {
            done.fail(std::make_exception_ptr(api::KivoApiException(QStringLiteral("Signed out"), 401)));
        });
        // The stream is the one request that runs all the time: it tells first when the server
        // goes away, and when it is back.
        // Told on a later turn: the stream's signals come from inside its reading.
        state::Container* c = &ref.container();
        // The handlers take a raw pointer: a shared_ptr inside the stream's own connections would
        // keep the stream alive for ever.
        api::EventStream* source = stream.get();
        QObject::connect(source, &api::EventStream::unreachable, source, [c, source](const QString& problem) {
            state::deferToNextTurn(source, [c, problem] { c->notifier(serverLinkProvider).reached(false, problem); });
        });
        QObject::connect(source, &api::EventStream::event, source, [c, source](const QString& name) {
            if (name == QLatin1String("connected"))
                state::deferToNextTurn(source, [c] { c->notifier(serverLinkProvider).reached(true, {}); });
        });
        const std::shared_ptr<NetworkWatch> watch = ref.read(networkWatchProvider);
        if (watch)
            QObject::connect(watch.get(), &NetworkWatch::changed, stream.get(), &api::EventStream::reconnectNow);
        // This copy keeps the stream alive after the function returns; releasing it runs the
        // deleter above.
        ref.onDispose([stream] { stream->cancel(); });
        stream->start();
    });

} // namespace kivo::data
