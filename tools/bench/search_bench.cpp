// One keystroke of the global search: the whole model (fold, hit rule, groups, one row per
// number) over 10 000 colleagues and 5 000 loaded calls, for texts that find many, few and
// nothing. The names map and the prepared directory and history are made once per change of
// their data, as the search page does; preparing them is measured on its own.
//
//   build/bin/kivo-search-bench
#include "features/shell/search_rules.h"

#include "office_names.h"

#include <QHash>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace kivo;
using namespace kivo::shell::search;

namespace {

using bench::firstNames;
using bench::lastNames;
using bench::persianNames;

struct Office {
    Sources sources;
    QHash<QString, QString> names;
};

// Built on the first call and shared by all the benchmarks, which fetch it before their timed
// loops, so its cost stays out of the results.
Office& office()
{
    static Office o = [] {
        Office o;
        // The fixed seed gives the same numbers on every run, which keeps timings comparable.
        QRandomGenerator rng(42);
        Sources& s = o.sources;
        s.ownExtension = QStringLiteral("1000");
        for (int i = 0; i < 10000; ++i) {
            api::Colleague c;
            c.extension = QString::number(1000 + i);
            // Every third colleague gets a Persian first name. The family name moves on after 16
            // colleagues, and the index at the end keeps names distinct: 14 gives "Yasaman Kamali
            // 14", username "yasaman.kamali.14".
            const QString first = i % 3 == 0 ? QString::fromUtf16(persianNames[i % 8])
                                             : QString::fromLatin1(firstNames[i % 16]);
            c.displayName = first + u' ' + QString::fromLatin1(lastNames[(i / 16) % 12]) + u' ' + QString::number(i);
            c.username = c.displayName.toLower().replace(u' ', u'.');
            s.people.append(c);
            o.names.insert(c.extension, c.displayName);
        }
        const QDateTime start(QDate(2026, 12, 1), QTime(9, 0));
        for (int i = 0; i < 5000; ++i) {
            api::CallRecord c;
            c.id = QStringLiteral("17120%1.%2").arg(10000 + i).arg(i % 9);
            // Every fourth call goes to an extension from 1000 to 10999, so it always belongs to a
            // colleague; the rest get 11-digit numbers, 0912 and seven random digits.
            c.number = i % 4 == 0 ? QString::number(1000 + rng.bounded(10000))
                                  : QStringLiteral("0912%1").arg(rng.bounded(1000000, 9999999));
            c.direction = i % 5 == 0 ? api::CallRecordDirection::inbound : api::CallRecordDirection::outbound;
            c.answered = i % 7 != 0;
            // Newest first, ten minutes apart: call 54 falls nine hours back, at midnight.
            c.startedAt = start.addSecs(-600 * i);
            s.history.append(c);
        }
        const QHash<QString, QString>* names = &o.names;
        s.nameOf = [names](const QString& n) -> std::optional<QString> {
            if (auto it = names->constFind(n); it != names->constEnd())
                return *it;
            return std::nullopt;
        };
        // Keeps ASCII digits only, then the last ten, so 09125551234 and +98 912 555 1234 both
        // become 9125551234. Short extensions stay whole.
        s.numberKey = [](const QString& n) {
            QString d;
            for (QChar c : n)
                if (c >= u'0' && c <= u'9')
                    d += c;
            return d.size() > 10 ? d.right(10) : d;
        };
        // The indexes come last because they are computed from the filled lists, and the calls'
        // index also takes both functions set above.
        s.peopleIndex = std::make_shared<const PeopleIndex>(indexPeople(s.people));
        s.historyIndex = std::make_shared<const CallIndex>(indexCalls(s.history, s.nameOf, s.numberKey));
        return o;
    }();
    return o;
}

void keystroke(benchmark::State& state, const QString& text)
{
    const Sources& s = office().sources;
    for (auto _ : state) {
        // The query is made inside the loop, so parsing the text counts towards each keystroke.
        const auto groups = searchGroups(makeQuery(text), s);
        benchmark::DoNotOptimize(groups);
    }
}

void prepare(benchmark::State& state)
{
    const Sources& s = office().sources;
    for (auto _ : state) {
        auto people = indexPeople(s.people);
        auto calls = indexCalls(s.history, s.nameOf, s.numberKey);
        benchmark::DoNotOptimize(people);
        benchmark::DoNotOptimize(calls);
    }
}

} // namespace

BENCHMARK(prepare)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, one_letter, QStringLiteral("a"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, a_name, QStringLiteral("yasaman moradi"))->Unit(benchmark::kMicrosecond);
// Typed with the Arabic kaf (U+0643), while the office's names use the Persian keheh (U+06A9), so
// a hit depends on folding the two together.
BENCHMARK_CAPTURE(keystroke, persian_name, QString::fromUtf16(u"كاوه"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, two_digits, QStringLiteral("77"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, many_digits, QStringLiteral("0912555"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, nothing_found, QStringLiteral("zzzz"))->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
