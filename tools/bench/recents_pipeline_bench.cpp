// What one rebuild of the Calls list costs over N loaded calls: every call prepared (key,
// digits, name, local day), filtered, grouped by day with repeats merged and rooms folded;
// and the counts the filter menu shows for its five kinds.
#include "features/recents/call_filter.h"
#include "features/recents/recents_entries.h"

#include <QMap>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace kivo;
using namespace kivo::recents;

namespace {

// Newest first, a few minutes apart over many days; callers repeat, some calls miss, some are
// recorded, and every 40th belongs to one of a few rooms.
QList<api::CallRecord> history(int count)
{
    QRandomGenerator random(7);
    QList<api::CallRecord> out;
    out.reserve(count);
    QDateTime at(QDate(2026, 12, 16), QTime(18, 0));
    QString number = QStringLiteral("09121234567");
    for (int i = 0; i < count; ++i) {
        api::CallRecord c;
        c.id = QStringLiteral("1765%1.%2").arg(100000 + i).arg(i);
        at = at.addSecs(-60 * int(random.bounded(1, 90)));
        c.startedAt = at;
        c.duration = std::chrono::seconds(random.bounded(0, 600));
        if (random.bounded(3) != 0) // a new caller two times in three
            number = i % 4 == 0 ? QStringLiteral("+98 912 %1").arg(random.bounded(1000000, 9999999))
                                : QStringLiteral("0912%1").arg(random.bounded(1000000, 9999999));
        c.number = i % 9 == 0 ? QString::number(100 + i % 40) : number;
        c.direction = i % 9 == 0 ? api::CallRecordDirection::internal
                                 : (i % 2 ? api::CallRecordDirection::inbound : api::CallRecordDirection::outbound);
        c.answered = i % 5 != 0;
        if (i % 6 == 0)
            c.recordings = {QStringLiteral("in"), QStringLiteral("out")};
        if (i % 40 == 0)
            c.roomId = QStringLiteral("room-%1").arg(i % 200);
        out.append(c);
    }
    return out;
}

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
