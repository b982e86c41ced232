#pragma once
// The banner form of the main window. App sizes and places the banner itself; the host adds
// what App's window manager cannot: the banner stays above other windows on every desktop, out
// of the task bar and pager, shows without taking the keyboard focus, and on leaving gives the
// focus back to the window the user was working in.
#include <QtGlobal>
#include <memory>
#include <optional>

namespace kivo::channel {
class BinaryMessenger;
}

namespace kivo::host {

class HostChannel;

// Which of the window manager's layers and lists the window is in.
struct WindowPlacement {
    bool above = false;
    bool sticky = false;      // on every desktop
    bool skipTaskbar = false;
    bool skipPager = false;
    bool operator==(const WindowPlacement&) const = default;
};

// What the banner needs of the window system, for one window.
class BannerSurface {
public:
    virtual ~BannerSurface() = default;
    // Whether this application has the keyboard focus now.
    virtual bool appActive() const = 0;
    // The window of another application that has the focus now; 0 when none is known.
    virtual quint64 frontWindow() const = 0;
    virtual bool stillOpen(quint64 window) const = 0;
    virtual void activate(quint64 window) = 0;
    virtual WindowPlacement placement() const = 0;
    virtual void setPlacement(const WindowPlacement& placement) = 0;
    // Shows the window (restoring it when minimised) above the others, without focusing it.
    virtual void bringForward() = 0;
    virtual void orderOut() = 0;
    // Shows the window, without focusing it, below the other windows.
    virtual void sendBack() = 0;
};

class Banner {
public:
    explicit Banner(BannerSurface& surface);

    void enter();
    void leave(bool hide);
    void sendBack();
    bool active() const { return m_saved.has_value(); }

private:
    BannerSurface& m_surface;
    // The placement from before the first "enter"; present exactly while the window is a banner.
    std::optional<WindowPlacement> m_saved;
    bool m_activeBefore = false;
    quint64 m_windowBefore = 0;
};

// Serves "kivo/banner" on `messenger` for `banner`.
std::unique_ptr<HostChannel> serveBanner(channel::BinaryMessenger* messenger, Banner& banner);

} // namespace kivo::host
