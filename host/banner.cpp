/*
 * Turns the window into a banner and back through BannerSurface. The first enter records the
 * placement and who had the focus; leave restores the placement and, when hiding, may return the
 * focus. The channel handlers hold the Banner by reference, so it must outlive the channel.
 */
#include "banner.h"

#include "host_channel.h"

#include <QVariantMap>

namespace kivo::host {

Banner::Banner(BannerSurface& surface)
    : m_surface(surface)
{
}

void Banner::enter()
{
    // A repeated enter must not save the banner's own placement as the one to restore.
    if (!m_saved) {
        m_activeBefore = m_surface.appActive();
        m_windowBefore = m_activeBefore ? 0 : m_surface.frontWindow();
        m_saved = m_surface.placement();
    }
    m_surface.setPlacement({.above = true, .sticky = true, .skipTaskbar = true, .skipPager = true});
    m_surface.bringForward();
}

void Banner::leave(bool hide)
{
    if (!m_saved) {
        if (hide)
            m_surface.orderOut();
        return;
    }
    if (hide) {
        // Asked before ordering out: once our window is gone the window manager moves the
        // focus somewhere of its own choosing.
        const bool activeNow = m_surface.appActive();
        m_surface.orderOut();
        // Focus goes back only if the banner gained it meanwhile: if window 42 was in front and
        // the user has since moved to window 50, nothing is activated.
        if (!m_activeBefore && activeNow && m_windowBefore && m_surface.stillOpen(m_windowBefore))
            m_surface.activate(m_windowBefore);
        m_windowBefore = 0;
    }
    const WindowPlacement saved = *std::exchange(m_saved, std::nullopt);
    m_surface.setPlacement(saved);
}

void Banner::sendBack() { m_surface.sendBack(); }

std::unique_ptr<HostChannel> serveBanner(channel::BinaryMessenger* messenger, Banner& banner)
{
    auto ch = std::make_unique<HostChannel>(QStringLiteral("kivo/banner"), messenger);
    ch->on(QStringLiteral("enter"), [&banner](const QVariant&) {
        banner.enter();
        return QVariant();
    });
    ch->on(QStringLiteral("leave"), [&banner](const QVariant& arg) {
        // Only a map with a real boolean hides the window; a missing argument or a hide of 1
        // counts as false.
        const QVariant hide = arg.typeId() == QMetaType::QVariantMap ? arg.toMap().value(QStringLiteral("hide")) : QVariant();
        banner.leave(hide.typeId() == QMetaType::Bool && hide.toBool());
        return QVariant();
    });
    ch->on(QStringLiteral("sendBack"), [&banner](const QVariant&) {
        banner.sendBack();
        return QVariant();
    });
    return ch;
}

} // namespace kivo::host
