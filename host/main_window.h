#pragma once
// The one main window: a transparent, frameless QQuickWindow with the interface engine
// that runs App inside it, and the six channels the host serves.
#include "banner.h"
#include "core/channel/local_messenger.h"
#include "host_channel.h"
#include "login_item.h"

#include <QLibrary>
#include <memory>
#include <vector>

class QQmlEngine;
class QQuickWindow;

namespace kivo::host {

class Notifications;
class PhoneLinks;
class WindowGuard;
class WindowPlaceKeeper;

class MainWindow {
public:
    explicit MainWindow(PhoneLinks& links);
    ~MainWindow();

    // Builds the window, opens the channels, then loads App and runs its entry point.
    // Returns false (after logging why) when App cannot be loaded.
    bool setUp(const QString& appLibraryPath);
    QQuickWindow* window() const { return m_window.get(); }
    channel::BinaryMessenger* hostMessenger() { return m_messenger.host(); }
    // Brings the window back when Kivo is launched again, unless it is on screen already, and
    // tells App so ("windowShown" on kivo/banner): App must know its window is out of the tray.
    void reopen();

private:
    void openChannels();

    PhoneLinks& m_links;
    channel::LocalMessenger m_messenger;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::vector<std::unique_ptr<HostChannel>> m_channels;
    std::unique_ptr<BannerSurface> m_bannerSurface;
    std::unique_ptr<Banner> m_banner;
    HostChannel* m_bannerChannel = nullptr;
    std::unique_ptr<Notifications> m_notifications;
    LoginItem m_loginItem;
    WindowGuard* m_guard = nullptr;
    std::unique_ptr<WindowPlaceKeeper> m_place;
    QLibrary m_app;
};

} // namespace kivo::host
