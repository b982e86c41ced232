// What one rebuild of the Calls list costs over N loaded calls: every call prepared (key,
// digits, name, local day), filtered, grouped by day with repeats merged and rooms folded;
// and the counts the filter menu shows for its five kinds.
#include "features/history/list/call_filter.h"
#include "features/history/list/recents_entries.h"
#include "call_history.h"

#include <QMap>
#include <benchmark/benchmark.h>

using namespace kivo;
using namespace kivo::history;

namespace {

using bench::history;

NameOf names()
{
    QMap<QString, QString> map;
    for (int e = 100; e < 140; ++e)
        map.insert(QString::number(e), QStringLiteral("Colleague %1").arg(e));
    return [map](const QString& number) -> std::optional<QString> {
        auto it = map.constFind(number);
        return it == map.constEnd() ? std::nullopt : std::optional(*it);
    };
}

void rebuild(benchmark::State& state, CallFilter filter)
{
    const QList<api::CallRecord> calls = history(int(state.range(0)));
    const NameOf nameOf = names();
    for (auto _ : state) {
        const QList<PreparedCall> prepared = prepareCalls(calls, nameOf);
        const QList<qsizetype> passing = filterCalls(prepared, CallQuery{filter, std::nullopt, {}}, std::nullopt);
        const QList<RecentsEntry> entries = collapseRooms(prepared, mergeRepeatedCalls(prepared, passing, true));
        benchmark::DoNotOptimize(entries.size());
    }
}

void menuCounts(benchmark::State& state)
{
    const QList<PreparedCall> prepared = prepareCalls(history(int(state.range(0))), names());
    for (auto _ : state) {
        qsizetype total = 0;
        for (const CallFilter f : allCallFilters)
            total += countCalls(prepared, CallQuery{f, std::nullopt, {}}, std::nullopt);
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK_CAPTURE(rebuild, all, CallFilter::all)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rebuild, missed, CallFilter::missed)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(menuCounts)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
