#include "server_events.h"

#include "core/api/api_result.h"
#include "core/api/event_stream.h"
#include "core/api/kivo_api.h"
#include "core/data/network_watch.h"
#include "core/session/session_providers.h"
#include "core/state/clock.h"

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
        auto seq = std::make_shared<quint64>(0);
        auto connections = std::make_shared<int>(0);
        const std::shared_ptr<state::Clock> clock = ref.read(state::clockProvider);
        const QDateTime started = clock->now();
        QObject::connect(stream.get(), &api::EventStream::event, stream.get(),
            [done, seq, connections, clock, started](const QString& name) {
                bool catchUp = true;
                if (name == QLatin1String("connected") && ++*connections == 1)
                    catchUp = started.msecsTo(clock->now()) > kFreshConnectionMs;
                done(KivoEvent{name, ++*seq, catchUp});
            });
        QObject::connect(stream.get(), &api::EventStream::signedOut, stream.get(), [done] {
            done.fail(std::make_exception_ptr(api::KivoApiException(QStringLiteral("Signed out"), 401)));
        });
        const std::shared_ptr<NetworkWatch> watch = ref.read(networkWatchProvider);
        if (watch)
            QObject::connect(watch.get(), &NetworkWatch::changed, stream.get(), &api::EventStream::reconnectNow);
        ref.onDispose([stream] { stream->cancel(); });
        stream->start();
    });

} // namespace kivo::data
