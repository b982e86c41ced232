/*
 * Waits until the section and the current call have stayed the same for kRest, then frees memory
 * in two steps: the engine's and the window's caches at once, the C heap on the next turn. The
 * constructor starts the first wait itself.
 */
#include "view_rest.h"

#include "core/navigation/navigation.h"
#include "core/state/next_turn.h"
#include "features/shell/home_sources.h"
#include "root_log.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <malloc.h>

namespace kivo::root {

ViewRest::ViewRest(state::Container& container, QQmlEngine* engine, QQuickWindow* window, QObject* parent)
    : QObject(parent)
    , m_clock(container.read(state::clockProvider))
    , m_engine(engine)
    , m_window(window)
{
    m_subs.push_back(container.listen(navigation::sectionProvider, [this](const navigation::AppSection&) { shownChanged(); }));
    m_subs.push_back(container.listen(shell::shellCallsProvider, [this](const shell::ShellCalls& calls) {
        const std::optional<QString> now = calls.current ? std::optional<QString>(calls.current->id) : std::nullopt;
        // Calls may change in other ways while the current id stays the same; those updates must
        // not put off the release.
        if (now == m_shownCall)
            return;
        m_shownCall = now;
        shownChanged();
    }));
    // The start leaves the most behind of all.
    shownChanged();
}

void ViewRest::shownChanged()
{
    // Replacing the timer drops the earlier wait: changes at 0 and 20 seconds give one release, at
    // 50.
    m_timer = m_clock->after(kRest, [this] { release(); });
}

void ViewRest::release()
{
    m_timer.reset();
    if (m_engine) {
        // Collected first, because trimming drops only component types that nothing uses any more.
        m_engine->collectGarbage();
        m_engine->trimComponentCache();
    }
    if (m_window)
        m_window->releaseResources();
    // What the collector and the cache freed is in the heap's free lists by the next turn.
    state::deferToNextTurn(this, [this] {
        malloc_trim(0);
        qCDebug(rootLog) << "released what the window no longer shows";
        emit released();
    });
}

} // namespace kivo::root
