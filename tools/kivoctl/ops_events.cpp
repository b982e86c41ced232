// kivoctl operations of the session's server data: the event stream with the reloads it
// causes, and the histories as the app's providers page them.
// The token comes from KIVO_TOKEN (or the first line of stdin):
//   kivoctl events --server URL --for 30
//   kivoctl history --server URL [--own 101] [--pages 3]
//   kivoctl history --server URL --own 101 [--offset 5] [--number N]   (one raw page)
//   kivoctl caller-history "+98 912 123 4567" --server URL [--pages 2]
//   kivoctl call-by-id 1765000004.14 --server URL
#include "kivoctl.h"

#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/data/kivo_topics.h"
#include "core/data/server_events.h"
#include "core/session/session_providers.h"
#include "core/state/container.h"
#include "core/state/next_turn.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

using namespace kivo;
using namespace kivo::api;
using namespace kivo::data;
using namespace Qt::Literals::StringLiterals;

// Declared by hand instead of through a header, so the signature must be kept equal to the
// definition. That definition stands between two anonymous namespaces, because inside one it could
// not be linked from here.
QJsonObject callRecordJson(const CallRecord& r); // ops_api.cpp

namespace {

// Prints a page as the history providers hold it. nextOffset is null when there is nothing further
// to load, and page tells how far the paging got.
QJsonObject pageJson(const HistoryPage& p)
{
    QJsonArray calls;
    for (const CallRecord& c : p.calls)
        calls.append(callRecordJson(c));
    return {{"calls", calls}, {"nextOffset", p.nextOffset ? QJsonValue(*p.nextOffset) : QJsonValue()},
            {"page", p.page}};
}

// Call only for a value that has an error, since rethrowing an empty exception pointer is
// undefined. Throwing it again is the way to learn its type: a KivoApiException adds its status,
// and any other kind leaves the status unset but still has its message printed.
template <class V>
void failWith(kivoctl::Invocation& ctl, const V& value)
{
    std::optional<int> status;
    try {
        std::rethrow_exception(value.error());
    } catch (const KivoApiException& e) {
        status = e.status;
    } catch (...) {
    }
    ctl.fail(value.errorMessage(), status);
}

// Stricter than whole() in ops_api.cpp: besides text that is no number, negative values are
// refused, so "-1" fails the run while "0" passes. The fallback is returned unchecked.
int wholeOption(kivoctl::Invocation& ctl, const QString& name, int fallback)
{
    if (!ctl.hasOption(name))
        return fallback;
    bool ok = false;
    const int v = ctl.option(name).toInt(&ok);
    if (!ok || v < 0)
        ctl.fail(u"--%1 must be a whole number"_s.arg(name));
    return v;
}

// A container signed in with --server and the token, as the app's would be. The own extensions
// come from --own, or else from the profile the server gives. Lives until the program exits.
void withSession(kivoctl::Invocation& ctl, std::function<void(state::Container&)> then)
{
    QString server;
    try {
        server = KivoApi::normalizeServer(ctl.option(u"server"_s));
    } catch (const FormatError& e) {
        ctl.fail(e.message());
    }
    auto client = std::make_shared<KivoApi>(server, ctl.secret("KIVO_TOKEN", "token"));
    // Holds the client by shared pointer, so it stays alive while the profile request below is
    // under way and later as part of the session.
    auto start = [client, then](PhoneProfile profile) {
        session::PhoneSession s;
        s.api = client;
        s.profile = std::move(profile);
        auto* c = new state::Container;
        // The session is put in place before then() runs, so the first provider read there already
        // finds a signed-in session.
        c->overrideWith(session::sessionProvider,
                        state::overrideValue(session::sessionProvider, session::SessionState::data(s)));
        then(*c);
    };
    // With --own no profile is requested and then() runs before withSession returns; without it
    // then() runs later, once me has answered. Callers must work in both cases, so they copy their
    // locals into the lambda.
    const QStringList own = ctl.options(u"own"_s);
    if (!own.isEmpty()) {
        // Has lines with nothing but an extension; all other profile fields keep their defaults.
        PhoneProfile p;
        for (const QString& ext : own) {
            PhoneLine line;
            line.extension = ext;
            p.lines << line;
        }
        return start(p);
    }
    client->me([&ctl, start](ApiResult<PhoneProfile> r) {
        if (!r)
            return ctl.fail(r.error().message(), r.error().status());
        start(r.value());
    });
}

// Watches a paged history, loads up to `pages` pages, prints the result.
template <class P>
void printPages(kivoctl::Invocation& ctl, state::Container& c, const P& provider, int pages)
{
    // On the heap because the paging goes on after this function has returned, and the provider
    // has to stay watched until the result is printed.
    auto* sub = new state::Subscription;
    // The function captures a share of itself, so it is still there when a later loadMore finishes
    // and calls it again.
    auto step = std::make_shared<std::function<void()>>();
    *step = [&ctl, &c, &provider, pages, step] {
        const HistoryValue v = c.read(provider);
        if (v.isLoading())
            return;
        // An error ends the run only when no page has settled yet; with one at hand, the steps
        // below go on from it. This test and the loading test above are what allow the dereference
        // that follows.
        if (v.hasError() && !v.settled())
            return failWith(ctl, v);
        const HistoryPage& page = *v.settled();
        // With --pages 3 the steps go on from page 1 to 2 and 3, then print, or stop sooner when
        // there is no next offset. --pages 0 still prints the first page.
        if (page.page >= pages || !page.nextOffset)
            return ctl.done(pageJson(page));
        // The page number is copied because page refers into v, which is gone when the callback
        // runs. An unchanged number is how a failed load is noticed; without that test the steps
        // would ask for the same page over and over.
        c.notifier(provider).loadMore([&ctl, &c, &provider, step, before = page.page] {
            const HistoryValue after = c.read(provider);
            if (after.settled() && after.settled()->page == before) // the page failed: stop here
                return ctl.done(pageJson(*after.settled()));
            (*step)();
        });
    };
    // The first page starts the steps; later pages are driven by loadMore finishing.
    auto started = std::make_shared<bool>(false);
    *sub = c.listen(provider, [step, started](const HistoryValue& v) {
        // loadMore changes the watched value too, so without the flag this listener would start
        // extra steps beside those driven by the callback, and the result could be printed twice.
        if (*started || v.isLoading())
            return;
        *started = true;
        (*step)();
    }, true);
}

} // namespace

KIVOCTL_OPERATION(events, "events",
                  "--server (token) --for SECONDS: prints each server event, each topic it raises and each reload")
{
    const int seconds = wholeOption(ctl, u"for"_s, 10);
    withSession(ctl, [&ctl, seconds](state::Container& c) {
        // The counters are shared, as the listeners and the closing timer all use them after this
        // lambda has returned.
        auto counts = std::make_shared<QJsonObject>(QJsonObject{{"events", 0}, {"reloads", 0}});
        auto raised = std::make_shared<TopicCounts>();
        auto lastRaised = std::make_shared<QStringList>();
        auto* subs = new std::vector<state::Subscription>;
        subs->push_back(c.listen(kivoEventsProvider, [&ctl, counts](const state::AsyncValue<KivoEvent>& v) {
            // A failed event stream ends the run at once, ahead of the timer and without the
            // totals.
            if (v.hasError())
                return failWith(ctl, v);
            if (!v.isData())
                return;
            (*counts)["events"_L1] = (*counts)["events"_L1].toInt() + 1;
            ctl.line(QJsonObject{{"event", v.settled()->name}});
        }));
        // The names raised in this turn of the event loop; the reloads they cause run in it too.
        subs->push_back(c.listen(kivoTopicsProvider, [&ctl, raised, lastRaised](const TopicCounts& now) {
            // An empty list means that no clearing is pending, so one is scheduled for the next
            // turn. Further changes in the same turn find names in the list and add to them.
            if (lastRaised->isEmpty())
                state::deferToNextTurn(nullptr, [lastRaised] { lastRaised->clear(); });
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                // A topic counts as raised when its number differs from the last one seen. A topic
                // not seen before compares against 0, so a first count of 1 is printed and a count
                // of 0 is not.
                if (it.value() != raised->value(it.key())) {
                    *lastRaised << it.key();
                    ctl.line(QJsonObject{{"raised", it.key()}, {"count", it.value()}});
                }
            }
            *raised = now;
        }));
        // Every provider that reloads on events, as the app keeps them.
        const auto follow = [&](const QString& name, const auto& provider) {
            // Every build after the first publishes a loading value (also over one still loading).
            subs->push_back(c.listen(provider, [&ctl, name, counts, lastRaised](const auto& v) {
                if (!v.isLoading())
                    return;
                (*counts)["reloads"_L1] = (*counts)["reloads"_L1].toInt() + 1;
                // "after" lists the topics raised in this same turn; it is empty when the reload
                // had no such cause.
                ctl.line(QJsonObject{{"reload", name}, {"after", QJsonArray::fromStringList(*lastRaised)}});
            }));
        };
        // Following a provider also subscribes to it. The name is only a label for the output; a
        // new provider that reloads on events has to be added here to be counted.
        follow(u"history"_s, historyProvider);
        follow(u"directory"_s, directoryProvider);
        follow(u"rooms"_s, roomsProvider);
        follow(u"otherDeviceCalls"_s, otherDeviceCallsProvider);
        follow(u"voicemail"_s, voicemailProvider);
        follow(u"phoneCodes"_s, phoneCodesProvider);
        follow(u"ownStatus"_s, ownStatusProvider);
        follow(u"signedInDevices"_s, signedInDevicesProvider);
        // The time runs from the moment the session is ready, so a wait for the profile is not
        // taken from it. The totals are the run's final output.
        QTimer::singleShot(std::chrono::seconds(seconds), [&ctl, counts] { ctl.done(*counts); });
    });
}

KIVOCTL_OPERATION(history, "history",
                  "--server (token) [--own EXT...] [--pages N]: the history as the app pages it; "
                  "with --offset N or --number N one raw page")
{
    // Either option picks the raw request, which uses the client directly without a container.
    // --pages has no effect there, and the own extensions come from --own alone, not from the
    // profile.
    if (ctl.hasOption(u"offset"_s) || ctl.hasOption(u"number"_s)) {
        const QStringList own = ctl.options(u"own"_s);
        // The number stays unset unless --number was given, so a query by offset alone has no
        // number filter.
        HistoryQuery q{wholeOption(ctl, u"offset"_s, 0), std::nullopt};
        if (ctl.hasOption(u"number"_s))
            q.number = ctl.option(u"number"_s);
        QString server;
        try {
            server = KivoApi::normalizeServer(ctl.option(u"server"_s));
        } catch (const FormatError& e) {
            ctl.fail(e.message());
        }
        auto* client = new KivoApi(server, ctl.secret("KIVO_TOKEN", "token"));
        client->history(QSet<QString>(own.begin(), own.end()), [&ctl](ApiResult<HistoryPageResult> r) {
            if (!r)
                return ctl.fail(r.error().message(), r.error().status());
            QJsonArray calls;
            for (const CallRecord& c : r.value().calls)
                calls.append(callRecordJson(c));
            ctl.done(QJsonObject{{"calls", calls},
                                 {"nextOffset", r.value().nextOffset ? QJsonValue(*r.value().nextOffset) : QJsonValue()}});
        }, q);
        // Keeps the run from starting the paged history as well, which would print a second
        // result.
        return;
    }
    const int pages = wholeOption(ctl, u"pages"_s, 1);
    withSession(ctl, [&ctl, pages](state::Container& c) { printPages(ctl, c, historyProvider, pages); });
}

KIVOCTL_OPERATION(caller_history, "caller-history",
                  "NUMBER --server (token) [--own EXT...] [--pages N]: the calls with one number")
{
    const QString number = ctl.args.value(0);
    const int pages = wholeOption(ctl, u"pages"_s, 1);
    withSession(ctl, [&ctl, number, pages](state::Container& c) {
        // The provider is made for this number, so its paging is separate from that of the full
        // history.
        printPages(ctl, c, callerHistoryProvider(number), pages);
    });
}

KIVOCTL_OPERATION(call_by_id, "call-by-id", "CALL-ID --server (token) [--own EXT...]: that call, or null")
{
    const QString callId = ctl.args.value(0);
    withSession(ctl, [&ctl, callId](state::Container& c) {
        auto* sub = new state::Subscription;
        *sub = c.listen(callByIdProvider(callId), [&ctl](const state::AsyncValue<std::optional<CallRecord>>& v) {
            if (v.isLoading())
                return;
            if (v.hasError())
                return failWith(ctl, v);
            // Two layers are opened here: the settled value, and inside it the call, which may be
            // absent. An unknown id therefore prints null and counts as success.
            ctl.done(*v.settled() ? QJsonValue(callRecordJson(**v.settled())) : QJsonValue());
        }, true);
    });
}
