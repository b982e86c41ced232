// The chat screen's model over a fake conversation of 5 000 messages (no server, so only the
// model's own work counts): the first page, then every older page down to the first message,
// each merged, turned into rows and applied to the list model. Reports the resident memory with
// the whole conversation loaded.
#include "fake_chat.h"
#include "features/inbox/chat/chat_screen_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <benchmark/benchmark.h>

using namespace kivo;

namespace {

constexpr int messages = 5000;

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Runs the event loop until `done` holds (the fake answers on the next turn).
template <typename F>
void until(F done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void openAndScrollBack(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        state::Container c;
        fakes::useFakeChat(c, QJsonObject{{"me", "sara"}, {"pageSize", 100},
            {"generate", QJsonObject{{"count", messages}}},
            {"conversation", QJsonObject{{"id", "conv-1"}, {"kind", "direct"},
                {"participants", QJsonArray{QJsonObject{{"username", "reza"}}}}}}});
        inbox::ChatScreenModel model(&c);
        state.ResumeTiming();

        model.setConversationId(QStringLiteral("conv-1"));
        until([&] { return model.listState() == widgets::ListState::Rows; });
        int pages = 1;
        while (model.moreOlder()) {
            const auto before = model.rows()->rowCount();
            model.scrolled(100000, 0, true);
            until([&] { return model.rows()->rowCount() > before || !model.moreOlder(); });
            ++pages;
        }
        state.counters["pages"] = pages;
        state.counters["rows"] = model.rows()->rowCount();
        state.counters["rss_MiB"] = residentMiB();
        state.counters["per_page"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate
                                                                    | benchmark::Counter::kInvert);
    }
}
BENCHMARK(openAndScrollBack)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
