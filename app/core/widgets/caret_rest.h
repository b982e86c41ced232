#pragma once
// Text carets blink for a while after the user types, clicks or moves the focus, then stay
// lit, as desktops do. Each blink redraws the whole window; a window at rest does not redraw.
// It sets the application's cursor flash time, which every text input (and the dial field's
// own caret) follows: the platform's while blinking, 0 (a steady caret) at rest.
//
//   new CaretRest(container.read(state::clockProvider), qGuiApp);   // once, at start
#include "core/state/clock.h"

#include <QObject>
#include <chrono>
#include <memory>

namespace kivo::widgets {

class CaretRest : public QObject {
public:
    static constexpr std::chrono::milliseconds kBlinkFor{10000};

    // Watches the application's input events; `parent` is the application object.
    CaretRest(std::shared_ptr<state::Clock> clock, QObject* parent);
    ~CaretRest() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wake();

    std::shared_ptr<state::Clock> m_clock;
    std::shared_ptr<state::Timer> m_rest;
    int m_flashTime;
    bool m_blinking = false;
};

} // namespace kivo::widgets
