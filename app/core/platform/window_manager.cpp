/*
 * Wraps one QQuickWindow: it sets size, place and flags on it and turns its signals into signals
 * of its own. The size limits are kept in m_minimum and m_maximum apart from the hints on the
 * window, because a window that is not resizable has both hints fixed to one size. setSize,
 * setBounds and the limit setters therefore consult m_resizable. Closing can be held back by the
 * event filter, which then reports the request instead.
 */
#include "window_manager.h"

#include "app_quit.h"
#include "platform_log.h"
#include "core/state/next_turn.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QScreen>
#include <cmath>

namespace kivo::platform {

namespace {
constexpr qreal kMaxWidth = 1200;
constexpr qreal kMaxHeight = 780;

qreal capped(qreal visible, qreal cap)
{
    // On a visible area of 1920 x 1080 nine tenths are 1728 x 972, so both caps apply; on 1280 x
    // 720 the window gets 1152 x 648. A NaN would pass through std::min, so it is caught here.
    const qreal v = 0.9 * visible;
    return std::isnan(v) ? cap : std::min(v, cap);
}

QSize whole(const QSizeF& s) { return QSize(int(std::lround(s.width())), int(std::lround(s.height()))); }
} // namespace

DisplayInfo primaryDisplay()
{
    DisplayInfo info;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        info.size = s->size();
        // With no available area visibleSize stays unset, and initialWindowSize falls back to the
        // full screen size.
        if (!s->availableSize().isEmpty()) {
            info.visibleSize = QSizeF(s->availableSize());
            info.visiblePosition = QPointF(s->availableGeometry().topLeft());
        }
    }
    return info;
}

QSizeF initialWindowSize(const DisplayInfo& display)
{
    const QSizeF visible = display.visibleSize.value_or(display.size);
    return QSizeF(capped(visible.width(), kMaxWidth), capped(visible.height(), kMaxHeight));
}

WindowManager::WindowManager(QQuickWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    // Nothing is connected without a window, and methods that use m_window must then not be
    // called.
    if (!window)
        return;
    window->installEventFilter(this);
    connect(window, &QWindow::activeChanged, this, [this] {
        qCDebug(windowLog) << "active" << m_window->isActive();
        Q_EMIT focusChanged(m_window->isActive());
    });
    connect(window, &QWindow::visibleChanged, this, [this](bool v) { Q_EMIT visibilityChanged(v); });
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState s) {
        Q_EMIT minimizedChanged(s == Qt::WindowMinimized);
    });
    // A move along both axes changes x and y and so reports twice; the same holds for a resize.
    connect(window, &QWindow::xChanged, this, &WindowManager::moved);
    connect(window, &QWindow::yChanged, this, &WindowManager::moved);
    connect(window, &QWindow::widthChanged, this, &WindowManager::resized);
    connect(window, &QWindow::heightChanged, this, &WindowManager::resized);
}

void WindowManager::applyOptions(const WindowOptions& o)
{
    if (!o.title.isEmpty())
        setTitle(o.title);
    // The limits come before the size, since setSize clamps to them, and center comes last, since
    // it needs the final size.
    if (o.minimumSize)
        setMinimumSize(*o.minimumSize);
    if (o.maximumSize)
        setMaximumSize(*o.maximumSize);
    if (o.size)
        setSize(*o.size);
    // A hidden title bar is a frameless window: Kivo draws its own controls and drag areas.
    m_window->setFlag(Qt::FramelessWindowHint, o.titleBarStyle == TitleBarStyle::Hidden);
    setWindowButtonsVisible(o.windowButtonVisible);
    if (o.alwaysOnTop)
        setAlwaysOnTop(*o.alwaysOnTop);
    if (o.skipTaskbar)
        setSkipTaskbar(*o.skipTaskbar);
    if (o.center)
        center();
}

// Nothing here shows the window: that is left to ready, which must hold a function.
void WindowManager::waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready)
{
    applyOptions(options);
    // The scene graph is ready once the event loop has run; the window is then shown.
    state::deferToNextTurn(this, [ready = std::move(ready)] { ready(); });
}

void WindowManager::show()
{
    if (m_window->windowState() == Qt::WindowMinimized)
        m_window->setWindowState(Qt::WindowNoState);
    m_window->show();
}

void WindowManager::hide() { m_window->hide(); }

void WindowManager::focus()
{
    // Raising only restacks; activation is a request the desktop may refuse, so focusChanged tells
    // the outcome, not this call.
    m_window->raise();
    m_window->requestActivate();
}

void WindowManager::minimize() { m_window->showMinimized(); }
void WindowManager::restore() { m_window->showNormal(); }
void WindowManager::destroy() { AppQuit::quit(); }

QRectF WindowManager::bounds() const { return m_window->geometry(); }

void WindowManager::setBounds(const QRectF& b)
{
    const QRect frame(QPoint(int(std::lround(b.x())), int(std::lround(b.y()))), whole(b.size()));
    // A locked window has equal size hints, so they must move to the new size before the geometry
    // does.
    if (!m_resizable)
        lockSize(frame.size());
    m_window->setGeometry(frame);
}

void WindowManager::setPosition(const QPointF& p) { m_window->setPosition(int(std::lround(p.x())), int(std::lround(p.y()))); }

void WindowManager::setSize(const QSizeF& s)
{
    // The maximum is applied last and wins if the two limits conflict; an unset one is invalid and
    // skipped.
    QSize size = whole(s).expandedTo(m_minimum);
    if (m_maximum.isValid())
        size = size.boundedTo(m_maximum);
    if (!m_resizable)
        lockSize(size);
    m_window->resize(size);
}

void WindowManager::setMinimumSize(const QSizeF& s)
{
    // Remembered even while the size is locked; setResizable(true) puts it on the window later.
    m_minimum = whole(s);
    if (m_resizable)
        m_window->setMinimumSize(m_minimum);
}

void WindowManager::setMaximumSize(const QSizeF& s)
{
    m_maximum = whole(s);
    if (m_resizable)
        m_window->setMaximumSize(m_maximum);
}

void WindowManager::lockSize(const QSize& size)
{
    // X11 has no "fixed size" flag: equal minimum and maximum hints are how window managers
    // are told. Widened first, so the hints never cross while they move.
    m_window->setMinimumSize(QSize(0, 0));
    m_window->setMaximumSize(size);
    m_window->setMinimumSize(size);
}

void WindowManager::center()
{
    QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The area's own origin matters on a second screen: an area of 1920 x 1040 at (1920, 0) puts a
    // 1200 x 780 window at (2280, 130).
    const QRect area = screen->availableGeometry();
    const QSize size = m_window->size();
    m_window->setPosition(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

bool WindowManager::isVisible() const { return m_window->isVisible() && m_window->windowState() != Qt::WindowMinimized; }
bool WindowManager::isMinimized() const { return m_window->windowState() == Qt::WindowMinimized; }
bool WindowManager::isFocused() const { return m_window->isActive(); }

void WindowManager::setAlwaysOnTop(bool on) { m_window->setFlag(Qt::WindowStaysOnTopHint, on); }
bool WindowManager::isAlwaysOnTop() const { return m_window->flags().testFlag(Qt::WindowStaysOnTopHint); }

void WindowManager::setResizable(bool on)
{
    m_resizable = on;
    if (on) {
        // The minimum drops to zero first, so it is not above the new maximum in between.
        m_window->setMinimumSize(QSize(0, 0));
        m_window->setMaximumSize(m_maximum.isValid() ? m_maximum : QSize(16777215, 16777215));
        m_window->setMinimumSize(m_minimum);
    } else {
        lockSize(m_window->size());
    }
}

void WindowManager::setSkipTaskbar(bool on)
{
    m_skipTaskbar = on;
    // Window managers keep tool windows out of the task bar and the pager.
    m_window->setFlag(Qt::Tool, on);
}

void WindowManager::setTitle(const QString& title) { m_window->setTitle(title); }

void WindowManager::startDrag() { m_window->startSystemMove(); }

bool WindowManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_preventClose) {
        // Ignoring the event and returning true keep it from the window, which stays open; the
        // receiver of closeRequested decides what follows.
        event->ignore();
        Q_EMIT closeRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Gives null unless a container overrides it, so readers must allow for that.
const state::Provider<WindowManager*> windowManagerProvider("windowManager", [](state::Ref&) {
    return static_cast<WindowManager*>(nullptr);
});

} // namespace kivo::platform
