/*
 * Turns a user's close into minimising when no tray exists, and picks the window's background by
 * whether a compositor runs. QuitWatch filters the application's events and raises a flag around a
 * quit; WindowGuard filters the window's events and reads that flag, so a quit's closes go
 * through. Tray and compositor are looked up afresh at each use, so a change while running is
 * noticed at the next close or show.
 */
#include "window_guard.h"

#include "x11_ewmh.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickWindow>
#include <QTimer>

namespace kivo::host {

bool systemTrayAvailable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    if (bus.isConnected() && bus.interface()->isServiceRegistered(watcher)) {
        QDBusInterface props(watcher, QStringLiteral("/StatusNotifierWatcher"),
            QStringLiteral("org.freedesktop.DBus.Properties"), bus);
        // The call blocks its caller, which may be handling a close, so the wait for a silent
        // watcher is kept to half a second.
        props.setTimeout(500);
        const QDBusMessage reply = props.call(QStringLiteral("Get"), watcher,
            QStringLiteral("IsStatusNotifierHostRegistered"));
        // A registered watcher alone is not enough: without a host nothing shows the icons, so a
        // false or failed answer goes on to the X11 check.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            && reply.arguments().first().value<QDBusVariant>().variant().toBool())
            return true;
    }
    const auto x = x11::Ewmh::forApplication();
    return x && x->systemTrayRunning();
}

bool compositorRunning()
{
    const auto x = x11::Ewmh::forApplication();
    return !x || x->compositorRunning();
}

bool QuitWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit) {
        // Quitting first closes every window, and one that refuses refuses the quit. The
        // closes come while the quit event is handled; the flag drops once it is done.
        on = true;
        QTimer::singleShot(0, this, [this] { on = false; });
    }
    return false;
}

WindowGuard::WindowGuard(QQuickWindow* window)
    : QObject(window)
    , m_window(window)
    , m_quitting(new QuitWatch(this))
{
    window->installEventFilter(this);
    qApp->installEventFilter(m_quitting);
    // A compositor may start or stop while Kivo runs; showing the window is when it matters.
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible)
            updateBackground();
    });
    updateBackground();
}

void WindowGuard::updateBackground()
{
    if (m_window)
        m_window->setColor(compositorRunning() ? QColor(Qt::transparent)
                                               : QGuiApplication::palette().color(QPalette::Window));
}

bool WindowGuard::eventFilter(QObject* watched, QEvent* event)
{
    // The tray check stands last because it can wait on D-Bus; closes during a quit do not reach
    // it.
    if (watched == m_window && event->type() == QEvent::Close && !m_quitting->on && !systemTrayAvailable()) {
        // ignore() makes the close count as refused, and returning true keeps the event from the
        // window's own handling.
        event->ignore();
        m_window->showMinimized();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kivo::host
