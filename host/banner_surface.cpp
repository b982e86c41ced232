#include "banner_surface.h"

#include "host_log.h"
#include "x11_ewmh.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace kivo::host {

namespace {

constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

bool minimized(const QWindow* w) { return w->windowStates() & Qt::WindowMinimized; }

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

class X11Surface final : public BannerSurface {
public:
    X11Surface(QWindow* window, x11::Ewmh ewmh)
        : m_window(window)
        , m_x(ewmh)
    {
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
        return {.above = states.contains(m_x.atom("_NET_WM_STATE_ABOVE")),
            .sticky = states.contains(m_x.atom("_NET_WM_STATE_STICKY")) || m_x.desktop(id()) == kAllDesktops,
            .skipTaskbar = states.contains(m_x.atom("_NET_WM_STATE_SKIP_TASKBAR")),
            .skipPager = states.contains(m_x.atom("_NET_WM_STATE_SKIP_PAGER"))};
    }

    void setPlacement(const WindowPlacement& p) override
    {
        if (!m_window)
            return;
        const std::pair<const char*, bool> wanted[] = {{"_NET_WM_STATE_ABOVE", p.above},
            {"_NET_WM_STATE_STICKY", p.sticky}, {"_NET_WM_STATE_SKIP_TASKBAR", p.skipTaskbar},
            {"_NET_WM_STATE_SKIP_PAGER", p.skipPager}};
        if (m_window->isVisible()) {
            // A managed window's state changes only through requests to the window manager.
            for (const auto& [name, on] : wanted)
                m_x.changeState(id(), on, m_x.atom(name));
        } else {
            QList<x11::Atom> states = m_x.atoms(id(), "_NET_WM_STATE");
            for (const auto& [name, on] : wanted) {
                states.removeAll(m_x.atom(name));
                if (on)
                    states << m_x.atom(name);
            }
            m_x.setStates(id(), states);
        }
        // Sticky alone keeps a window in place within a desktop; being on every desktop is
        // the desktop number 0xFFFFFFFF. A window that stops being everywhere stays where
        // the user is now.
        if (p.sticky)
            m_x.setDesktop(id(), kAllDesktops);
        else if (m_x.desktop(id()) == kAllDesktops)
            m_x.setDesktop(id(), currentDesktop());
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

    std::uint32_t currentDesktop() const
    {
        return m_x.cardinal(m_x.root(), "_NET_CURRENT_DESKTOP").value_or(0);
    }

    QPointer<QWindow> m_window;
    x11::Ewmh m_x;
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
