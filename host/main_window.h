#pragma once
// The one main window: a transparent, frameless QQuickWindow with the interface engine
// that runs App inside it, and the six channels the host serves.
#include "core/channel/local_messenger.h"
#include "host_channel.h"

#include <QLibrary>
#include <memory>
#include <vector>

class QQmlEngine;
class QQuickWindow;

namespace kivo::host {

class PhoneLinks;

class MainWindow {
public:
    explicit MainWindow(PhoneLinks& links);
    ~MainWindow();

    // Builds the window, opens the channels, then loads App and runs its entry point.
    // Returns false (after logging why) when App cannot be loaded.
    bool setUp(const QString& appLibraryPath);
    QQuickWindow* window() const { return m_window.get(); }
    channel::BinaryMessenger* hostMessenger() { return m_messenger.host(); }

private:
    void openChannels();

    PhoneLinks& m_links;
    channel::LocalMessenger m_messenger;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::vector<std::unique_ptr<HostChannel>> m_channels;
    QLibrary m_app;
};

} // namespace kivo::host
