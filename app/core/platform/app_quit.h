#pragma once
// The one way the app ends: Quit, the window manager's destroy and SIGTERM or SIGINT all come
// here. The steps registered by areas that must say goodbye first (the call engine unregisters
// its lines) run before the event loop quits, each bounded, so quitting never hangs.
#include <QObject>
#include <chrono>
#include <functional>

namespace kivo::platform {

class AppQuit {
public:
    using Step = std::function<void(std::function<void()> done)>;
    // The longest wait for all steps together.
    static constexpr std::chrono::milliseconds limit{6000};

    static void addStep(Step step);
    // Runs the steps one after the other, then quits the application; a second call while they
    // run changes nothing.
    static void quit();
    // SIGTERM and SIGINT end the app the same way as Quit.
    static void quitOnSignals();
};

// Calls `handler` on the event loop of `context` when the process gets SIGTERM or SIGINT.
void onTerminationSignals(QObject* context, std::function<void()> handler);

} // namespace kivo::platform
