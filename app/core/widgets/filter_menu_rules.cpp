/*
 * Computes where the menu goes from its anchor and the window's size, and moves an open menu
 * through its stages. Glass and card both take their left edge from menuX; MenuLife gives its
 * action out once, when ended() follows an accepted close().
 */
#include "filter_menu_rules.h"

#include <algorithm>

namespace kivo::widgets::filtermenu {

double menuX(const QRectF& anchor, double windowWidth, bool rtl)
{
    // With the anchor's right edge at 390 in a window of 400, 130 is wanted and 128 is used.
    const double x = rtl ? anchor.left() : anchor.right() - kWidth;
    // A window is never narrower than the menu and its margins; if it were, the start margin wins.
    return std::max(kEdge, std::min(x, windowWidth - kWidth - kEdge));
}

double contentMaxHeight(const QRectF& anchor, double windowHeight)
{
    return std::max(0.0, windowHeight - (anchor.bottom() + kBelow) - kBottomRoom);
}

QRectF glassArea(const QRectF& anchor, QSizeF window, bool rtl)
{
    return QRectF(menuX(anchor, window.width(), rtl), anchor.top(), kWidth,
        std::max(0.0, window.height() - anchor.top() - kBottomRoom));
}

QPointF cardOrigin(const QRectF& anchor, double windowWidth, bool rtl)
{
    return QPointF(menuX(anchor, windowWidth, rtl), anchor.bottom() + kBelow);
}

double shutRadius(const QRectF& anchor) { return std::min(anchor.width(), anchor.height()) / 2; }

bool showsCount(std::optional<int> count, bool showZero) { return count && (*count > 0 || showZero); }

void MenuLife::opened()
{
    // Only a shut menu opens, so a late first frame cannot revive a closing one.
    if (m_stage == Stage::Shut)
        m_stage = Stage::Open;
}

bool MenuLife::close(Action then)
{
    if (m_stage == Stage::Closing || m_stage == Stage::Ended)
        return false;
    m_stage = Stage::Closing;
    m_then = std::move(then);
    return true;
}

std::optional<MenuLife::Action> MenuLife::ended()
{
    if (m_stage != Stage::Closing)
        return std::nullopt;
    m_stage = Stage::Ended;
    std::optional<Action> then;
    // An empty function gives no value, so callers need one test.
    if (m_then)
        then = std::move(m_then);
    m_then = nullptr;
    return then;
}

} // namespace kivo::widgets::filtermenu
