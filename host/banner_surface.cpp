#include "banner_surface.h"

#include "host_log.h"
#include "x11_ewmh.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <utility>

namespace kivo::host {

namespace {

constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

bool minimized(const QWindow* w) { return w->windowStates() & Qt::WindowMinimized; }

std::array<std::pair<const char*, bool>, 4> stateAtoms(const WindowPlacement& p)
{
    return {{{"_NET_WM_STATE_ABOVE", p.above}, {"_NET_WM_STATE_STICKY", p.sticky},
        {"_NET_WM_STATE_SKIP_TASKBAR", p.skipTaskbar}, {"_NET_WM_STATE_SKIP_PAGER", p.skipPager}}};
}

// Qt's xcb window maps with _NET_WM_USER_TIME 0 while this property is set, which tells the
// window manager not to focus it.
void showWithoutFocus(QWindow* w)
{
    w->setProperty("_q_showWithoutActivating", true);
    if (minimized(w))
        w->showNormal();
    else
        w->show();
    w->setProperty("_q_showWithoutActivating", QVariant());
}

class X11Surface final : public BannerSurface, private QAbstractNativeEventFilter {
public:
    X11Surface(QWindow* window, x11::Ewmh ewmh)
        : m_window(window)
        , m_x(ewmh)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11Surface() override
    {
        if (auto* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool appActive() const override
    {
        return m_window && (m_window->isActive() || m_x.activeWindow() == id());
    }

    quint64 frontWindow() const override
    {
        const x11::Window active = m_x.activeWindow();
        return active == id() ? 0 : active;
    }

    bool stillOpen(quint64 window) const override { return m_x.exists(x11::Window(window)); }

    void activate(quint64 window) override { m_x.activate(x11::Window(window), 0); }

    WindowPlacement placement() const override
    {
        const QList<x11::Atom> states = m_x.atoms(id(), "_NET_WM_STATE");
        // Staying above that the window's own always-on-top flag asked for is not a placement
        // to restore: whoever set the flag takes it away again (the app sets it before the
        // banner comes, and clears it after the banner has gone).
        const bool flagged = m_window && m_window->flags().testFlag(Qt::WindowStaysOnTopHint);
        return {.above = states.contains(m_x.atom("_NET_WM_STATE_ABOVE")) && !flagged,
            .sticky = states.contains(m_x.atom("_NET_WM_STATE_STICKY")) || m_x.desktop(id()) == kAllDesktops,
            .skipTaskbar = states.contains(m_x.atom("_NET_WM_STATE_SKIP_TASKBAR")),
            .skipPager = states.contains(m_x.atom("_NET_WM_STATE_SKIP_PAGER"))};
    }

    void setPlacement(const WindowPlacement& p) override
    {
        if (!m_window)
            return;
        if (m_window->isVisible()) {
            request(p);
            m_onMap.reset();
        } else {
            QList<x11::Atom> states = m_x.atoms(id(), "_NET_WM_STATE");
            for (const auto& [name, on] : stateAtoms(p)) {
                states.removeAll(m_x.atom(name));
                if (on)
                    states << m_x.atom(name);
            }
            m_x.setStates(id(), states);
            // A window manager that has not yet caught up with the window's hiding erases
            // these properties when it does, before it sees the next map: asked again once
            // the window is managed, the placement holds either way.
            m_onMap = p;
            placeOnDesktop(p.sticky);
        }
        m_x.flush();
    }

    void bringForward() override
    {
        if (!m_window)
            return;
        if (minimized(m_window)) {
            // Mapping a minimised window again makes the window manager focus it. Asked to
            // drop the hidden state instead, window managers that allow it (openbox does)
            // restore it without the focus; the map that follows is then ignored, and it is
            // what restores the window under the others.
            m_x.changeState(id(), false, m_x.atom("_NET_WM_STATE_HIDDEN"));
            m_x.flush();
            m_window->showNormal();
        }
        if (!m_window->isVisible())
            showWithoutFocus(m_window);
        m_window->raise();
    }

    void orderOut() override
    {
        if (m_window)
            m_window->hide();
    }

    void sendBack() override
    {
        if (!m_window)
            return;
        if (!m_window->isVisible())
            showWithoutFocus(m_window);
        m_window->lower();
    }

private:
    x11::Window id() const { return m_window ? x11::Window(m_window->winId()) : 0; }

    // A managed window's state changes only through requests to the window manager.
    void request(const WindowPlacement& p)
    {
        for (const auto& [name, on] : stateAtoms(p))
            m_x.changeState(id(), on, m_x.atom(name));
        placeOnDesktop(p.sticky);
    }

    // Sticky alone keeps a window in place within a desktop; being on every desktop is the
    // desktop number 0xFFFFFFFF. A window that stops being everywhere stays where the user is
    // now.
    void placeOnDesktop(bool everywhere)
    {
        if (everywhere)
            m_x.setDesktop(id(), kAllDesktops);
        else if (m_x.desktop(id()) == kAllDesktops)
            m_x.setDesktop(id(), currentDesktop());
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (!m_onMap || !m_window || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY
            || reinterpret_cast<const xcb_map_notify_event_t*>(event)->window != id())
            return false;
        // The window manager maps a client only once it manages it, so these requests reach
        // it after it has read (or erased) the properties written while the window was hidden.
        request(*std::exchange(m_onMap, std::nullopt));
        m_x.flush();
        return false;
    }

    std::uint32_t currentDesktop() const
    {
        return m_x.cardinal(m_x.root(), "_NET_CURRENT_DESKTOP").value_or(0);
    }

    QPointer<QWindow> m_window;
    x11::Ewmh m_x;
    std::optional<WindowPlacement> m_onMap;
};

class PlainSurface final : public BannerSurface {
public:
    explicit PlainSurface(QWindow* window)
        : m_window(window)
    {
    }
    bool appActive() const override { return m_window && m_window->isActive(); }
    quint64 frontWindow() const override { return 0; }
    bool stillOpen(quint64) const override { return false; }
    void activate(quint64) override {}
    WindowPlacement placement() const override { return {}; }
    void setPlacement(const WindowPlacement&) override {}
    void bringForward() override
    {
        if (!m_window)
            return;
        showWithoutFocus(m_window);
        m_window->raise();
    }
    void orderOut() override
    {
        if (m_window)
            m_window->hide();
    }
    void sendBack() override
    {
        if (!m_window)
            return;
        showWithoutFocus(m_window);
        m_window->lower();
    }

private:
    QPointer<QWindow> m_window;
};

} // namespace

std::unique_ptr<BannerSurface> makeBannerSurface(QWindow* window)
{
    if (auto ewmh = x11::Ewmh::forApplication())
        return std::make_unique<X11Surface>(window, *ewmh);
    log(QStringLiteral("Kivo: the banner is a normal window here: keeping it above other windows and on every "
                       "desktop needs X11"));
    return std::make_unique<PlainSurface>(window);
}

} // namespace kivo::host
