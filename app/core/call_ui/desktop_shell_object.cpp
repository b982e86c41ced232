/*
 * Passes calls from QML on to the DesktopShell notifier in the container, and mirrors that
 * notifier's mode as a single banner flag. Without a container the operations do nothing and the
 * flag stays false.
 */
#include "desktop_shell_object.h"

#include "desktop_shell.h"

namespace kivo::call_ui {

DesktopShellObject::DesktopShellObject(QObject* parent)
    : DesktopShellObject(state::Container::app(), parent)
{
}

DesktopShellObject::DesktopShellObject(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    listen(desktopModeProvider, [this](const DesktopMode& mode) {
        // The mode is reduced to banner or not before the comparison, so a repeated value emits
        // nothing. The flag is stored before the signal, so a handler that reads it back gets the
        // new form.
        const bool banner = mode == DesktopMode::incomingBanner;
        if (std::exchange(m_banner, banner) != banner)
            Q_EMIT modeChanged();
    }, true);
}

bool DesktopShellObject::bannerGlass() const { return DesktopShell::bannerGlass; }

void DesktopShellObject::showWindow()
{
    if (m_container)
        m_container->notifier(desktopModeProvider).showWindow();
}

void DesktopShellObject::openFromBanner()
{
    if (m_container)
        m_container->notifier(desktopModeProvider).openFromBanner();
}

void DesktopShellObject::hideToTray()
{
    if (m_container)
        m_container->notifier(desktopModeProvider).hideToTray();
}

void DesktopShellObject::quit()
{
    if (m_container)
        m_container->notifier(desktopModeProvider).quit();
}

// Qualified to reach the namespace constant; the bare name would mean this method.
qreal DesktopShellObject::bannerShadow() const { return call_ui::bannerShadow; }

void DesktopShellObject::fitBanner(qreal height)
{
    if (m_container)
        m_container->notifier(desktopModeProvider).fitBanner(height);
}

} // namespace kivo::call_ui
