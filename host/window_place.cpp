/*
 * Stores a window's frame and maximised state as JSON and puts them back later, moved onto a
 * screen that exists. restore() reads the file, fits the frame and applies it; changes of
 * position, size or state start a timer, and keep() writes what current() reports once they
 * settle. m_saved holds the last place read or written: it spares rewriting an equal one and
 * supplies the normal frame while the window is maximised.
 */
#include "window_place.h"

#include "host_log.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QScreen>
#include <QWindow>
#include <QDir>
#include <QFileInfo>

namespace kivo::host {

namespace {
const QLatin1String kX("x"), kY("y"), kWidth("width"), kHeight("height"), kMaximized("maximized");
} // namespace

std::optional<WindowPlace> readWindowPlace(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(file.read(1 << 16)).object();
    // toInt() would turn a missing key into 0, a believable position, so a file lacking one of the
    // four numbers is refused whole.
    for (const QLatin1String key : {kX, kY, kWidth, kHeight}) {
        if (!o.value(key).isDouble())
            return std::nullopt;
    }
    WindowPlace place;
    place.frame = QRect(o.value(kX).toInt(), o.value(kY).toInt(), o.value(kWidth).toInt(), o.value(kHeight).toInt());
    place.maximized = o.value(kMaximized).toBool(false);
    if (place.frame.width() <= 0 || place.frame.height() <= 0)
        return std::nullopt;
    return place;
}

QString writeWindowPlace(const QString& path, const WindowPlace& place)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes beside the target and replaces it in commit(), so a failure midway leaves
    // the former file intact; a failed write also surfaces there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QJsonObject o{{kX, place.frame.x()}, {kY, place.frame.y()}, {kWidth, place.frame.width()},
        {kHeight, place.frame.height()}, {kMaximized, place.maximized}};
    file.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    return file.commit() ? QString() : file.errorString();
}

std::optional<QRect> fitToScreens(const QRect& frame, const QList<QRect>& available, const QSize& minimum, int grip)
{
    const QRect* best = nullptr;
    int bestArea = 0;
    for (const QRect& area : available) {
        const QRect shared = area.intersected(frame);
        const int size = shared.width() * shared.height();
        // An overlap smaller than grip in either direction does not count. On equal areas the
        // earlier screen stays.
        if (shared.width() >= grip && shared.height() >= grip && size > bestArea) {
            best = &area;
            bestArea = size;
        }
    }
    if (!best)
        return std::nullopt;
    QRect fitted = frame;
    // The minimum is applied last and wins over the screen: 3000x900 on a 1920x1080 area with
    // minimum 400x300 becomes 1920x900.
    fitted.setSize(frame.size().boundedTo(best->size()).expandedTo(minimum));
    // Moved in so that the whole window, its top with the drag areas first, is on the screen.
    fitted.moveLeft(std::max(best->left(), std::min(fitted.left(), best->right() + 1 - fitted.width())));
    // bottom() is the last row inside, hence the + 1: on rows 0 to 1079, a height of 900 moves a
    // top of 400 to 180. The outer max keeps the top edge on screen when the window is taller than
    // the area.
    fitted.moveTop(std::max(best->top(), std::min(fitted.top(), best->bottom() + 1 - fitted.height())));
    return fitted;
}

WindowPlaceKeeper::WindowPlaceKeeper(QWindow* window, QString path, std::function<bool()> isBanner)
    : m_window(window)
    , m_path(std::move(path))
    , m_isBanner(std::move(isBanner))
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(500);
    connect(&m_rest, &QTimer::timeout, this, [this] { keep(); });
    // Each change restarts the 500 ms, so a drag is written after it rests, not at every step.
    auto changed = [this] { m_rest.start(); };
    connect(window, &QWindow::xChanged, this, changed);
    connect(window, &QWindow::yChanged, this, changed);
    connect(window, &QWindow::widthChanged, this, changed);
    connect(window, &QWindow::heightChanged, this, changed);
    connect(window, &QWindow::windowStateChanged, this, changed);
}

WindowPlaceKeeper::~WindowPlaceKeeper()
{
    // A move just before quitting has not rested yet.
    if (m_rest.isActive())
        keep();
}

void WindowPlaceKeeper::restore()
{
    m_saved = readWindowPlace(m_path);
    if (!m_saved)
        return;
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    const std::optional<QRect> frame = fitToScreens(m_saved->frame, areas, m_window->minimumSize());
    if (!frame)
        return;
    m_window->setGeometry(*frame);
    if (m_saved->maximized)
        m_window->setWindowStates(Qt::WindowMaximized);
}

std::optional<WindowPlace> WindowPlaceKeeper::current() const
{
    if (!m_window->isVisible() || (m_isBanner && m_isBanner()))
        return std::nullopt;
    // The banner's form is set a moment before the host is told of it: a window that stays on
    // top or cannot be resized is not in its own form.
    if (m_window->flags().testFlag(Qt::WindowStaysOnTopHint) || m_window->minimumSize() == m_window->maximumSize())
        return std::nullopt;
    const Qt::WindowStates states = m_window->windowStates();
    if (states & (Qt::WindowMinimized | Qt::WindowFullScreen))
        return std::nullopt;
    WindowPlace place;
    // With nothing saved yet, a maximised window's present geometry has to serve as its frame.
    place.maximized = states & Qt::WindowMaximized;
    // A maximised window keeps the frame it had before, to come back to.
    place.frame = place.maximized && m_saved ? m_saved->frame : m_window->geometry();
    return place;
}

void WindowPlaceKeeper::keep()
{
    m_rest.stop();
    const std::optional<WindowPlace> place = current();
    if (!place || place == m_saved)
        return;
    if (const QString error = writeWindowPlace(m_path, *place); !error.isEmpty()) {
        log(QStringLiteral("Kivo: could not keep the window's place in %1: %2").arg(m_path, error));
        return;
    }
    // Set only after a successful write, so a failed one is tried again at the next change.
    m_saved = place;
}

} // namespace kivo::host
