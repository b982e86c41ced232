// The dial matcher over a directory and history of N candidates, for each keystroke of a
// typed number and of a typed name: what one key press costs the dial pad's suggestions.
#include "features/calls/dial_matcher.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace kivo::calls;

namespace {

const char* const firstNames[] = {"Sara", "Reza", "Ali", "Maryam", "John", "Alice", "Babak", "Nina", "Omid", "Laleh"};
const char* const lastNames[] = {"Karimi", "Smith", "Ahmadi", "Brown", "Rahimi", "Moradi", "Jones", "Hosseini"};

// Colleagues with extensions, then history calls with mobile and landline numbers in the
// forms the server sends them.
QList<DialCandidate> candidates(int count)
{
    QRandomGenerator random(42);
    QList<DialCandidate> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (i % 5 == 0) {
            const QString name = QString::fromLatin1(firstNames[random.bounded(10)]) + QLatin1Char(' ')
                + QString::fromLatin1(lastNames[random.bounded(8)]);
            out.append(DialCandidate{name, QString::number(200 + i), QStringLiteral("Ext. %1").arg(200 + i), {}});
        } else {
            const QString national = QStringLiteral("09%1").arg(random.bounded(100000000, 999999999));
            const QString number = i % 3 == 0 ? QStringLiteral("+98") + national.mid(1) : national;
            out.append(DialCandidate{{}, number, QStringLiteral("Recent"), {}});
        }
    }
    return out;
}

DialScores scoresFor(const QList<DialCandidate>& list)
{
    DialScores s;
    for (qsizetype i = 0; i < list.size(); i += 7)
        s.insert(list[i].number.right(10), double(i % 11));
    return s;
}

void typing(benchmark::State& state, const QString& typed)
{
    const QList<DialCandidate> list = candidates(int(state.range(0)));
    const DialScores scores = scoresFor(list);
    const DialCandidates source = [&list](const std::function<void(const DialCandidate&)>& each) {
        for (const DialCandidate& c : list)
            each(c);
    };
    qsizetype length = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(matchDialed(typed.left(length), source, 5, scores));
        length = length % typed.size() + 1;
    }
    state.SetLabel("per keystroke");
}

void typingANumber(benchmark::State& state) { typing(state, QStringLiteral("09123456789")); }
void typingAName(benchmark::State& state) { typing(state, QStringLiteral("maryam")); }
void typingKeypadLetters(benchmark::State& state) { typing(state, QStringLiteral("627926")); }

} // namespace

BENCHMARK(typingANumber)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(typingAName)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(typingKeypadLetters)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
