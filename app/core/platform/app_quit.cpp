/*
 * Ends the app by running the registered steps in order and then stopping the event loop, with one
 * deadline over the whole chain. The chain and the deadline timer share a finished flag, and
 * whichever sets it first calls quit. Signals reach the event loop through a pipe, since a signal
 * handler may do very little itself.
 */
#include "app_quit.h"

#include "core/state/next_turn.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace kivo::platform {
namespace {

QList<AppQuit::Step>& steps()
{
    static QList<AppQuit::Step> all;
    return all;
}

bool g_quitting = false;
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // Only async-signal-safe work here: the event loop reads the pipe.
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}

void runFrom(qsizetype index, std::shared_ptr<bool> finished)
{
    // A step that reports done after the deadline stops here, so no further step starts.
    if (*finished)
        return;
    if (index >= steps().size()) {
        *finished = true;
        QCoreApplication::quit();
        return;
    }
    steps()[index]([index, finished] {
        // The next step waits for a new turn, so a step that calls done at once does not run its
        // successor inside its own call.
        state::deferToNextTurn(nullptr, [index, finished] { runFrom(index + 1, finished); });
    });
}

} // namespace

void AppQuit::addStep(Step step) { steps() << std::move(step); }

void AppQuit::quit()
{
    if (std::exchange(g_quitting, true))
        return;
    auto finished = std::make_shared<bool>(false);
    QTimer::singleShot(limit, QCoreApplication::instance(), [finished] {
        if (!std::exchange(*finished, true))
            QCoreApplication::quit();
    });
    runFrom(0, finished);
}

void AppQuit::quitOnSignals()
{
    onTerminationSignals(QCoreApplication::instance(), [] { quit(); });
}

void onTerminationSignals(QObject* context, std::function<void()> handler)
{
    if (g_signalPipe[0] < 0 && ::pipe(g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler] {
        // Takes up to 16 waiting bytes, so three signals in quick succession can end in one
        // handler call.
        char buf[16];
        [[maybe_unused]] auto n = ::read(g_signalPipe[0], buf, sizeof buf);
        handler();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

} // namespace kivo::platform
