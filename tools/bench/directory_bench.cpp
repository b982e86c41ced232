// The directory with 10 000 colleagues: one keystroke of its search (the rules alone, and the
// list model's reset as the view sees it), and a scroll through the whole list, reading every
// row's roles as the delegates do, with the memory it leaves behind (rss_kb counter).
//
//   build/bin/kivo-directory-bench
#include "core/data/data_providers.h"
#include "core/session/session_providers.h"
#include "features/directory/directory_model.h"
#include "features/directory/directory_rules.h"
#include "office_names.h"
#include "resident_memory.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace kivo;
using namespace kivo::directory;

namespace {

using bench::firstNames;
using bench::lastNames;
using bench::persianNames;

// Builds one office of 10 000 colleagues on the first call and hands the same object to every
// benchmark here, so building it is paid once per process. The rules benchmark passes its people
// straight to visibleRows, with the keys prepared before timing. The two model benchmarks get it
// through ModelWorld, whose container answers the directory provider with it, and then drive a
// DirectoryModel through setQuery or data(). Callers share a mutable reference, so a change made
// by one would show in all later runs.
api::DirectoryResult& office()
{
    static api::DirectoryResult d = [] {
        api::DirectoryResult d;
        d.live = true;
        for (int i = 0; i < 10000; ++i) {
            api::Colleague c;
            c.extension = QString::number(1000 + i);
            // The moduli mix scripts and spread the names. For i = 17 the first name is
            // firstNames[1] and the last name lastNames[1], with extension 1017; for i = 15 the
            // first name is persianNames[7]. The trailing number keeps display names distinct.
            const QString first = i % 3 == 0 ? QString::fromUtf16(persianNames[i % 8])
                                             : QString::fromLatin1(firstNames[i % 16]);
            c.displayName = first + u' ' + QString::fromLatin1(lastNames[(i / 16) % 12]) + u' ' + QString::number(i);
            c.username = c.displayName.toLower().replace(u' ', u'.');
            c.presence = api::Presence(i % 7);
            c.lastSeenAt = i % 5 == 0 ? -1 : 0;
            d.people.append(c);
        }
        return d;
    }();
    return d;
}

const char* const typed[] = {"r", "re", "rez", "reza", "reza k", "1", "12", "123", "x"};

void BM_FilterRules(benchmark::State& state)
{
    // The office, the name keys and the search key are made before the loop, so only visibleRows
    // and building its small list argument are timed. "1000" is the extension of colleague 0.
    const auto& people = office().people;
    const QList<NameKeys> keys = nameKeys(people);
    const QString key = searchKey(QString::fromLatin1(typed[state.range(0)]));
    for (auto _ : state)
        benchmark::DoNotOptimize(visibleRows(people, keys, {QStringLiteral("1000")}, false, key));
    state.SetLabel(typed[state.range(0)]);
}
// DenseRange includes both ends: 0 to 8 are the nine entries of typed, and a new entry needs a
// higher end here.
BENCHMARK(BM_FilterRules)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// A container whose directory is the office, loaded.
struct ModelWorld {
    state::Container c;
    ModelWorld()
    {
        // Overrides have to be in place before a DirectoryModel is made on the container. The
        // loader calls done at once, so there is no network wait in the figures.
        c.overrideWith(data::directoryProvider, std::make_shared<state::AsyncProvider<api::DirectoryResult>>(
            "directory", [](state::Ref&, state::Resolver<api::DirectoryResult> done) { done(office()); }));
        c.overrideWith(session::sessionProvider, std::make_shared<state::Provider<session::SessionState>>(
            "session", [](state::Ref&) { return session::SessionState::data(std::nullopt); }));
    }
};

void BM_KeystrokeThroughTheModel(benchmark::State& state)
{
    ModelWorld w;
    // The model holds a pointer into w, so w is declared first and destroyed last.
    DirectoryModel model(&w.c);
    int i = 0;
    for (auto _ : state) {
        // Typing, then clearing: each step is one keystroke's refilter and model reset.
        model.setQuery(QString::fromLatin1(typed[i % 5]));
        ++i;
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_KeystrokeThroughTheModel)->Unit(benchmark::kMicrosecond);

using bench::rssKb;

void BM_ScrollTheWholeList(benchmark::State& state)
{
    ModelWorld w;
    DirectoryModel model(&w.c);
    const QList<int> roles = model.roleNames().keys();
    // The baseline is taken after the model is built and before any row is read. The counter is
    // the growth over all iterations of the run, not per scroll.
    const long before = rssKb();
    for (auto _ : state) {
        for (int row = 0; row < model.rowCount(); ++row)
            for (int role : roles)
                benchmark::DoNotOptimize(model.data(model.index(row), role));
    }
    state.counters["rows"] = model.rowCount();
    state.counters["rss_kb_added"] = double(rssKb() - before);
}
BENCHMARK(BM_ScrollTheWholeList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application object exists before any benchmark runs and outlives them all. The BENCHMARK
    // lines registered their functions during static initialization.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
