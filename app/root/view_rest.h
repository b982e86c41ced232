#pragma once
// ViewRest: gives back what the window no longer shows. Each section and each call screen is
// built afresh and thrown away when it goes, but what it took stays: the JavaScript garbage of
// its bindings until the collector happens to run, the compiled types of views no longer made,
// the scene graph's spare glyph and texture caches, and the C heap's freed pages. Once the
// window has shown the same section and the same call for kRest (and once after the start),
// all of that is released. A
// shorter rest would throw away what the next switch back needs; a longer one keeps a tour of
// the sections in memory for longer.
#include "core/state/clock.h"
#include "core/state/container.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

class QQmlEngine;
class QQuickWindow;

namespace kivo::root {

class ViewRest : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kRest{30};

    ViewRest(state::Container& container, QQmlEngine* engine, QQuickWindow* window, QObject* parent = nullptr);

    // What the window shows changed (a section, a call): the rest starts again.
    void shownChanged();

signals:
    // After each release.
    void released();

private:
    void release();

    std::shared_ptr<state::Clock> m_clock;
    QPointer<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    std::shared_ptr<state::Timer> m_timer;
    std::optional<QString> m_shownCall;
    std::vector<state::Subscription> m_subs;
};

} // namespace kivo::root
