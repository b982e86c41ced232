#include "main_window.h"

#include "core/channel/app_entry.h"
#include "host_log.h"
#include "phone_links.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSurfaceFormat>

namespace kivo::host {

MainWindow::MainWindow(PhoneLinks& links)
    : m_links(links)
{
}

MainWindow::~MainWindow()
{
    // App's objects live in the engine and the window: end them before the library goes.
    m_window.reset();
    m_engine.reset();
}

bool MainWindow::setUp(const QString& appLibraryPath)
{
    m_engine = std::make_unique<QQmlEngine>();
    m_window = std::make_unique<QQuickWindow>();
    QSurfaceFormat format = m_window->format();
    format.setAlphaBufferSize(8);
    m_window->setFormat(format);
    // Clear background: the glass shows wherever App draws nothing.
    m_window->setColor(Qt::transparent);
    m_window->setFlag(Qt::FramelessWindowHint, true);
    m_window->setTitle(QStringLiteral("Kivo"));

    openChannels();

    m_app.setFileName(appLibraryPath);
    if (!m_app.load()) {
        log(QStringLiteral("Kivo: could not load the interface: %1").arg(m_app.errorString()));
        return false;
    }
    auto entry = reinterpret_cast<KivoAppEntry>(m_app.resolve(KIVO_APP_ENTRY));
    if (!entry) {
        log(QStringLiteral("Kivo: the interface has no entry point"));
        return false;
    }
    const KivoHostContext context{KIVO_HOST_ABI, m_engine.get(), m_window.get(), m_messenger.app()};
    if (entry(&context) != 0) {
        log(QStringLiteral("Kivo: the interface did not start"));
        return false;
    }
    return true;
}

void MainWindow::openChannels()
{
    auto* messenger = m_messenger.host();
    // The order is the one App may rely on; each later change fills in its channel.
    m_channels.push_back(std::make_unique<HostChannel>(QStringLiteral("kivo/haptics"), messenger));
    m_channels.push_back(std::make_unique<HostChannel>(QStringLiteral("kivo/app_icon"), messenger));
    m_channels.push_back(std::make_unique<HostChannel>(QStringLiteral("kivo/notifications"), messenger));
    m_links.attach(messenger);
    m_channels.push_back(std::make_unique<HostChannel>(QStringLiteral("kivo/banner"), messenger));
    auto loginItem = std::make_unique<HostChannel>(QStringLiteral("kivo/login_item"), messenger);
    loginItem->on(QStringLiteral("version"), [](const QVariant&) {
        return QVariant(QStringLiteral(KIVO_VERSION " (" KIVO_BUILD_NUMBER ")"));
    });
    m_channels.push_back(std::move(loginItem));
}

} // namespace kivo::host
