#include "desktop_shell.h"

#include "core/l10n/translation.h"
#include "core/platform/app_quit.h"
#include "core/platform/host_channels.h"
#include "core/platform/window_manager.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "tray_menu.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVariantMap>

namespace kivo::call_ui {

namespace {
const QString kBanner = QStringLiteral("kivo/banner");
const QSizeF kMinimum(360, 600);
const QSizeF kMaximum(10000, 10000);

bool systemIsDark()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}
} // namespace

const state::Provider<ShellActions> shellActionsProvider("shellActions", [](state::Ref&) {
    return ShellActions{[] {}, [](const QString&) {},
        [](const QString& reference) { return reference.startsWith(QLatin1String("chat:")); },
        [](const QString&, std::optional<int>) {}};
});

const state::Provider<std::function<void()>> appQuitProvider("appQuit", [](state::Ref&) {
    return std::function<void()>([] { platform::AppQuit::quit(); });
});

DesktopShell::~DesktopShell() = default;

DesktopMode DesktopShell::build(state::Ref& ref)
{
    m_container = &ref.container();
    m_clock = ref.read(state::clockProvider);
    m_window = ref.read(platform::windowManagerProvider);
    m_tray = ref.read(trayIconProvider);

    if (m_window) {
        QObject::connect(m_window, &platform::WindowManager::closeRequested, &m_context, [this] { hideToTray(); });
        QObject::connect(m_window, &platform::WindowManager::minimizedChanged, &m_context,
            [this](bool minimized) { onMinimized(minimized); });
        QObject::connect(m_window, &platform::WindowManager::focusChanged, &m_context,
            [this](bool) { m_focusComingSince.reset(); });
        // Closing only asks; the window stays until Quit.
        m_window->setPreventClose(true);
    }
    QObject::connect(m_tray.get(), &TrayIcon::pressed, &m_context, [this] { m_tray->popUpMenu(); });
    QObject::connect(m_tray.get(), &TrayIcon::menuItemClicked, &m_context, [this](const QString& id) { onMenuClick(id); });
    ref.onDispose([this] {
        QObject::disconnect(&m_context, nullptr, nullptr, nullptr);
        if (m_window)
            QObject::disconnect(m_window, nullptr, &m_context, nullptr);
        QObject::disconnect(m_tray.get(), nullptr, &m_context, nullptr);
        m_subs.clear();
        m_missedTimers.clear();
    });

    channel::MethodChannel notifications(QStringLiteral("kivo/notifications"), ref.read(platform::hostMessengerProvider));
    notifications.setMethodHandler([this, alive = alive()](const channel::MethodCall& call, channel::ReplyCallback reply) {
        if (!alive.expired())
            onHostNotification(call.method, call.argument.toString());
        reply({});
    });

    // The host shows the window by itself when Kivo is started again or a link is opened.
    channel::MethodChannel banner(kBanner, ref.read(platform::hostMessengerProvider));
    banner.setMethodHandler([this, alive = alive()](const channel::MethodCall& call, channel::ReplyCallback reply) {
        if (!alive.expired() && call.method == QLatin1String("windowShown"))
            onShownByHost();
        reply({});
    });

    const QString icon = trayIconAsset();
    if (m_trayIconAsset != icon) {
        m_trayIconAsset = icon;
        m_tray->setIcon(icon);
    }
    m_tray->setToolTip(QStringLiteral("Kivo"));

    state::Container& c = *m_container;
    m_shownCall = c.read(sip::currentCallProvider);
    m_subs.push_back(c.listen(sip::currentCallProvider, [this](const std::optional<sip::CallInfo>& next) {
        const std::optional<sip::CallInfo> previous = std::exchange(m_shownCall, next);
        if (previous != next)
            onCall(previous, next);
    }));
    m_subs.push_back(c.listen(sip::otherCallsProvider, [this](const QList<sip::CallInfo>& others) {
        QString ringing;
        for (const sip::CallInfo& call : others)
            if (call.isIncomingRinging()) {
                ringing = call.id();
                break;
            }
        if (std::exchange(m_ringingOther, ringing) != ringing && !ringing.isEmpty())
            onSecondRinging(ringing);
    }));
    m_subs.push_back(c.listen(sip::sipStatusProvider, [this](const sip::SipStatus&) { rebuildMenu(); }));
    m_subs.push_back(c.listen(session::sessionProvider, [this](const session::SessionState&) {
        rebuildMenu();
        onAccountChanged(currentAccount());
    }));
    m_account = currentAccount();
    rebuildMenu();
    return DesktopMode::full;
}

// ---- the tray menu

void DesktopShell::rebuildMenu()
{
    std::optional<TrayAccount> account;
    if (const std::optional<session::PhoneSession> s = m_container->notifier(session::sessionProvider).current())
        account = TrayAccount{s->displayName(), s->extension()};
    m_menu = trayMenu(account, m_container->read(sip::sipStatusProvider).registration);
    m_tray->setMenu(m_menu);
}

void DesktopShell::onMenuClick(const QString& id)
{
    for (const TrayMenuItem& item : std::as_const(m_menu)) {
        if (item.id != id)
            continue;
        if (item.key == QLatin1String("show"))
            showWindow();
        else if (item.key == QLatin1String("quit"))
            quit();
        return;
    }
}

// ---- following the calls

bool DesktopShell::callIsLive() const { return m_shownCall && !m_shownCall->isEnded(); }

void DesktopShell::onCall(const std::optional<sip::CallInfo>& previous, const std::optional<sip::CallInfo>& next)
{
    maybeNotifyMissed(previous, next);
    const bool ringsNow = next && next->isIncomingRinging() && !(previous && previous->isIncomingRinging());
    const bool firstOutgoing = !previous && next && next->direction() == sip::CallDirection::outgoing && !next->isEnded();
    if (state() == DesktopMode::full && (ringsNow || firstOutgoing)) {
        if (!userIsLooking())
            showBanner();
        return;
    }
    if (state() == DesktopMode::incomingBanner && !next)
        leaveBanner(true);
}

bool DesktopShell::userIsLooking() const
{
    // A window just brought forward counts as looked at before the window manager's focus
    // reaches it: a link's call placed in that moment goes on in the window, not in a banner.
    return !m_inTray && m_window && m_window->isVisible() && !m_window->isMinimized()
        && (m_window->isFocused() || focusComing());
}

void DesktopShell::markFocusComing()
{
    if (m_window->isFocused())
        m_focusComingSince.reset();
    else
        m_focusComingSince = m_clock->now();
}

bool DesktopShell::focusComing() const
{
    // Bounded: a window manager that never hands the focus over must not keep rings out of the
    // banner for good.
    return m_focusComingSince && m_focusComingSince->msecsTo(m_clock->now()) < kFocusGraceMs;
}

void DesktopShell::onSecondRinging(const QString&)
{
    if (state() == DesktopMode::full)
        showWindow();
}

void DesktopShell::onMinimized(bool minimized)
{
    if (minimized && state() == DesktopMode::full && callIsLive())
        showBanner();
}

// ---- the window's forms

void DesktopShell::showWindow()
{
    if (state() == DesktopMode::incomingBanner) {
        openFromBanner();
        return;
    }
    m_inTray = false;
    if (!m_window)
        return;
    m_window->setSkipTaskbar(false);
    m_window->show();
    markFocusComing();
    m_window->focus();
}

void DesktopShell::openFromBanner() { leaveBanner(false); }

void DesktopShell::onShownByHost()
{
    // The banner is ours to end; a window shown by the host is simply out of the tray.
    if (state() != DesktopMode::full || m_entering || m_leaving || !m_window)
        return;
    m_inTray = false;
    m_window->setSkipTaskbar(false);
    markFocusComing();
}

void DesktopShell::hideToTray()
{
    if (state() == DesktopMode::incomingBanner || !m_window)
        return;
    if (callIsLive()) {
        // A running call is never hidden.
        m_inTray = true;
        showBanner();
        return;
    }
    if (!m_tray->available()) {
        // Without a tray nothing could bring a hidden window back but a new launch.
        m_window->minimize();
        return;
    }
    m_inTray = true;
    m_window->hide();
    m_window->setSkipTaskbar(true);
}

void DesktopShell::quit()
{
    if (std::exchange(m_quitting, true))
        return;
    m_tray->remove();
    if (m_window)
        m_window->setPreventClose(false);
    // The engine's goodbye (ending the calls, unregistering) runs first, bounded in time.
    m_container->read(appQuitProvider)();
}

void DesktopShell::showBanner()
{
    if (state() == DesktopMode::incomingBanner || m_entering || !m_window)
        return;
    if (m_leaving) {
        // Taken up when the leaving is done.
        return;
    }
    m_entering = true;
    enterBanner();
}

void DesktopShell::enterBanner()
{
    m_bannerHeight = bannerHeight;
    m_heightAfterEntry.reset();
    // A minimised window is not hidden: after the call it is minimised again.
    m_hiddenBefore = m_inTray || (!m_window->isVisible() && !m_window->isMinimized());
    m_minimizedBefore = m_window->isMinimized();
    m_boundsBefore = m_window->bounds();
    if (m_inTray)
        m_window->hide();
    setState(DesktopMode::incomingBanner);

    const platform::DisplayInfo display = platform::primaryDisplay();
    const QPointF origin = display.visiblePosition.value_or(QPointF(0, 0));
    const QSizeF area = display.visibleSize.value_or(display.size);
    const QSizeF size(bannerWidth + 2 * bannerShadow, bannerHeight + 2 * bannerShadow);
    m_window->setMinimumSize(size);
    m_window->setMaximumSize(size);
    m_window->setResizable(false);
    m_window->setBounds(QRectF(origin.x() + area.width() - bannerWidth - bannerMargin - bannerShadow,
        origin.y() + bannerMargin - bannerShadow, size.width(), size.height()));
    m_window->setAlwaysOnTop(true);
    m_window->setWindowButtonsVisible(false);
    m_window->setSkipTaskbar(m_hiddenBefore);

    const QVariantMap look{{QStringLiteral("dark"), systemIsDark()}, {QStringLiteral("width"), int(bannerWidth)},
        {QStringLiteral("height"), int(std::lround(m_bannerHeight))}};
    platform::callHost(m_container->read(platform::hostMessengerProvider), kBanner, QStringLiteral("enter"), look,
        [this, alive = alive()](const QVariant&) {
            if (alive.expired())
                return;
            m_entering = false;
            // Heights reported while the banner was forming are applied now.
            if (const std::optional<qreal> h = std::exchange(m_heightAfterEntry, std::nullopt))
                fitBanner(*h);
        });
}

void DesktopShell::leaveBanner(bool hide)
{
    if (state() != DesktopMode::incomingBanner || m_leaving || !m_window)
        return;
    m_leaving = true;
    const bool toTray = hide && m_hiddenBefore;
    const bool sendBack = hide && !m_hiddenBefore && !m_minimizedBefore;
    // The host takes the window off the screen first, so it never shows at its old size on top.
    platform::callHost(m_container->read(platform::hostMessengerProvider), kBanner, QStringLiteral("leave"),
        QVariantMap{{QStringLiteral("hide"), toTray || sendBack}}, [this, hide, toTray, sendBack, alive = alive()](const QVariant&) {
            if (!alive.expired())
                finishLeaving(hide, toTray, sendBack);
        });
}

void DesktopShell::finishLeaving(bool hide, bool toTray, bool sendBack)
{
    setState(DesktopMode::full);
    m_window->setAlwaysOnTop(false);
    m_window->setWindowButtonsVisible(true);
    m_window->setResizable(true);
    m_window->setMaximumSize(kMaximum);
    m_window->setMinimumSize(kMinimum);
    if (m_boundsBefore)
        m_window->setBounds(*m_boundsBefore);
    // Minimised again only once the window has its own flags back: changing them after would
    // show it again.
    if (hide && !m_hiddenBefore && m_minimizedBefore)
        m_window->minimize();
    m_leaving = false;
    if (sendBack)
        platform::callHost(m_container->read(platform::hostMessengerProvider), kBanner, QStringLiteral("sendBack"));
    else if (!hide)
        showWindow();
    else if (toTray)
        hideToTray();
    // A call that began ringing while the banner was going away gets its banner now. Not when
    // the user asked for the window: its focus lands only after this, so the user would seem
    // to look elsewhere and the window would snap back into the banner.
    if (hide && m_shownCall && !m_shownCall->isEnded() && !userIsLooking())
        showBanner();
}

void DesktopShell::fitBanner(qreal height)
{
    if (state() != DesktopMode::incomingBanner || !m_window)
        return;
    if (m_entering) {
        m_heightAfterEntry = height;
        return;
    }
    if (qFuzzyCompare(height, m_bannerHeight) || height <= 0)
        return;
    const bool growing = height > m_bannerHeight;
    m_bannerHeight = height;
    resizeBanner(height, growing);
}

void DesktopShell::resizeBanner(qreal height, bool growing)
{
    const QSizeF size(bannerWidth + 2 * bannerShadow, height + 2 * bannerShadow);
    // Ordered so the minimum never exceeds the maximum.
    if (growing) {
        m_window->setMaximumSize(size);
        m_window->setMinimumSize(size);
    } else {
        m_window->setMinimumSize(size);
        m_window->setMaximumSize(size);
    }
    m_window->setBounds(QRectF(m_window->bounds().topLeft(), size));
}

const state::NotifierProvider<DesktopShell> desktopModeProvider("desktopMode");

} // namespace kivo::call_ui
