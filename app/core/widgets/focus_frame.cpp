/*
 * Lays a disabled item over the window's focused item and reports whether to show it. The event
 * filter records whether Tab or a pointer was used last, and place() combines that with the focus,
 * both when the focus changes and before frames. watch() moves the filter and the connections
 * along when the item enters another window.
 */
#include "focus_frame.h"

#include "core/state/next_turn.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace kivo::widgets {

namespace {

// Above the window's pop-up layer.
constexpr qreal kAboveEverything = 3000000;

// A missing radius and one of 0 count alike: the background's is tried next, then 4 is used, so a
// square item gets 4 too.
qreal radiusOf(const QQuickItem* item)
{
    bool ok = false;
    const qreal own = item->property("radius").toReal(&ok);
    if (ok && own > 0)
        return own;
    if (const auto* background = item->property("background").value<QQuickItem*>()) {
        const qreal r = background->property("radius").toReal(&ok);
        if (ok && r > 0)
            return r;
    }
    return 4;
}

} // namespace

FocusWatch::FocusWatch(QQuickItem* parent)
    : QQuickItem(parent)
{
    setZ(kAboveEverything);
    // A disabled item takes no pointer input, so clicks reach the control underneath.
    setEnabled(false);
}

void FocusWatch::itemChange(ItemChange change, const ItemChangeData& data)
{
    // The window is null when the item leaves its scene; watch() then only undoes the old links.
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void FocusWatch::watch(QQuickWindow* window)
{
    if (window == m_window)
        return;
    // Without this the former window would keep calling place().
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (!m_window)
        return;
    m_window->installEventFilter(this);
    m_connections << connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusWatch::place);
    // Whatever moves the focused item (scrolling, a page sliding in) draws a frame first.
    m_connections << connect(m_window, &QQuickWindow::afterAnimating, this, &FocusWatch::place);
    // Over everything the window holds, pop-ups included; queued, as the item is still being
    // put where its creator wanted it.
    state::deferToNextTurn(this, [this] {
        // Tested again because the window may have changed by then. z orders siblings only, so the
        // item must be a child of the content item to rise above the rest.
        if (m_window && parentItem() != m_window->contentItem())
            setParentItem(m_window->contentItem());
    });
}

bool FocusWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                m_keyboard = true;
                // The focus moves after this filter; place() follows it then.
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            // Only the first press after keyboard use has work to do; place() hides the frame at
            // once instead of at the next frame.
            if (m_keyboard) {
                m_keyboard = false;
                place();
            }
            break;
        default:
            break;
        }
    }
    return QQuickItem::eventFilter(watched, event);
}

void FocusWatch::place()
{
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    // The content item is left out because it stands for the window as a whole, not for a control.
    const bool show = m_keyboard && focused && parentItem() && focused != m_window->contentItem()
        && focused->isVisible() && focused->width() > 0 && focused->height() > 0;
    if (show) {
        const QRectF box = focused->mapRectToItem(parentItem(), QRectF(0, 0, focused->width(), focused->height()));
        setPosition(box.topLeft());
        setSize(box.size());
        const qreal r = radiusOf(focused);
        if (r != m_radius) {
            m_radius = r;
            Q_EMIT targetRadiusChanged();
        }
    }
    // place() runs for every frame, so it signals only on a difference. The target counts as well:
    // moving from one button to the next leaves show true, yet readers of target must hear of it.
    if (show != m_shown || focused != m_target) {
        m_target = focused;
        m_shown = show;
        Q_EMIT shownChanged();
    }
}

} // namespace kivo::widgets
