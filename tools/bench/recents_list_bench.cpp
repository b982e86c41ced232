// The Calls section's list with 1 000 loaded calls: the model built (the pipeline and the model's
// reset) and every row read as the delegates read it, once per run; and the resident memory one
// built list keeps (rss_kb_kept), from the history already in memory.
//
//   build/bin/kivo-recents-list-bench
#include "call_history.h"
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/platform/device_contacts.h"
#include "features/history/list/recents_model.h"
#include "resident_memory.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace kivo;
using namespace kivo::history;

namespace {

// The loader hands over its captured copy before it returns and leaves its Ref unused, so an
// override made here depends on no server, timer or other provider.
template <class T>
std::shared_ptr<const state::ProviderBase> settledWith(const QString& name, T value)
{
    return std::make_shared<state::AsyncProvider<T>>(name, [value](state::Ref&, state::Resolver<T> done) { done(value); });
}

// A container whose history holds `rows` calls and whose directory knows the internal numbers.
struct World {
    state::Container c;
    explicit World(int rows)
    {
        api::HistoryPage page;
        page.calls = bench::history(rows);
        api::DirectoryResult directory;
        // These 40 extensions, 100 to 139, are the numbers that can get a colleague's name.
        for (int e = 100; e < 140; ++e) {
            api::Colleague colleague;
            colleague.extension = QString::number(e);
            colleague.displayName = QStringLiteral("Colleague %1").arg(e);
            colleague.username = QStringLiteral("colleague.%1").arg(e);
            directory.people.append(colleague);
        }
        // Each override keeps the name of the provider it replaces. The lists the benchmark has no
        // data for settle as empty.
        c.overrideWith(data::historyProvider, settledWith(data::historyProvider.name(), page));
        c.overrideWith(data::directoryProvider, settledWith(data::directoryProvider.name(), directory));
        c.overrideWith(data::voicemailProvider, settledWith(data::voicemailProvider.name(), QList<api::Voicemail>{}));
        c.overrideWith(data::phoneCodesProvider, settledWith(data::phoneCodesProvider.name(), QList<api::PhoneCode>{}));
        c.overrideWith(data::roomsProvider, settledWith(data::roomsProvider.name(), QList<api::Room>{}));
        c.overrideWith(platform::deviceContactsProvider,
            settledWith(platform::deviceContactsProvider.name(), platform::DeviceContacts::empty()));
    }
};

// The roles are looked up once, before the rows. DoNotOptimize keeps the compiler from dropping
// reads whose results go unused.
void readEveryRow(const RecentsModel& model)
{
    const QList<int> roles = model.roleNames().keys();
    for (int row = 0; row < model.rowCount(); ++row)
        for (int role : roles)
            benchmark::DoNotOptimize(model.data(model.index(row), role));
}

void BM_BuildAndShowTheList(benchmark::State& state)
{
    World w(int(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        // The model lives for one pass, so its destruction is timed along with building and
        // reading it; the World above is not.
        RecentsModel model(&w.c);
        readEveryRow(model);
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BuildAndShowTheList)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_MemoryOfTheBuiltList(benchmark::State& state)
{
    World w(int(state.range(0)));
    // Declared after the World, so the models are destroyed before the container they point to.
    std::vector<std::unique_ptr<RecentsModel>> kept;
    // Read once the history is loaded, so the difference leaves out the calls themselves.
    const long before = bench::rssKb();
    for (auto _ : state) {
        kept.push_back(std::make_unique<RecentsModel>(&w.c));
        readEveryRow(*kept.back());
    }
    // An average over the kept models: growth of 4000 kB over 20 models reports 200.
    state.counters["rss_kb_kept"] = double(bench::rssKb() - before) / double(kept.size());
}
// Every model stays alive until the end, so the fixed count bounds the memory used and the divisor
// above.
BENCHMARK(BM_MemoryOfTheBuiltList)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
