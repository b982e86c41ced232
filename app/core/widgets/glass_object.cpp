/*
 * Keeps the glass switch, the users of the backdrop and the region that lenses read, and turns a
 * lens's inputs into its style. Whether the backdrop is layered is derived from several fields, so
 * methods that change one compare the result before and after and signal only a real change. Lens
 * rectangles and the backdrop's size meet in updateRegion. Each holdBackdrop needs its own
 * releaseBackdrop.
 */
#include "glass_object.h"

#include "core/theme/theme_inputs.h"
#include "core/l10n/preference_providers.h"
#include "glass_region.h"
#include "render_path.h"

#include <algorithm>

namespace kivo::widgets {

KivoGlassObject::KivoGlassObject(QObject* parent)
    : QObject(parent)
    , m_software(softwareRenderer())
{
    m_sub = theme::appContainer().listen(l10n::liquidGlassProvider, [this](const bool& on) {
        if (on == m_on)
            return;
        // Read before m_on changes, since it depends on it; while a view holds the backdrop, the
        // switch makes no difference to it.
        const bool layered = backdropLayered();
        m_on = on;
        emit useLiquidGlassChanged();
        if (layered != backdropLayered())
            emit backdropLayeredChanged();
    }, true);
}

void KivoGlassObject::setBackdrop(QQuickItem* item)
{
    if (item == m_backdrop)
        return;
    // Otherwise size changes of the former backdrop would still reach updateRegion.
    if (m_backdrop)
        disconnect(m_backdrop, nullptr, this, nullptr);
    m_backdrop = item;
    if (item) {
        connect(item, &QQuickItem::widthChanged, this, &KivoGlassObject::updateRegion);
        connect(item, &QQuickItem::heightChanged, this, &KivoGlassObject::updateRegion);
    }
    emit backdropChanged();
    updateRegion();
}

void KivoGlassObject::placeLens(QObject* lens, const QRectF& rect)
{
    if (!lens)
        return;
    if (rect.isEmpty()) {
        dropLens(lens);
        return;
    }
    auto it = m_lenses.find(lens);
    if (it == m_lenses.end()) {
        it = m_lenses.insert(lens, rect);
        // Connected only on the first placing, so a lens that moves often does not pile up
        // connections.
        connect(lens, &QObject::destroyed, this, [this, lens] { dropLens(lens); });
    } else if (*it == rect) {
        return;
    } else {
        *it = rect;
    }
    updateRegion();
}

void KivoGlassObject::dropLens(QObject* lens)
{
    if (m_lenses.remove(lens) == 0)
        return;
    // A lens that is hidden and placed again connects anew, so the old connection has to go.
    disconnect(lens, &QObject::destroyed, this, nullptr);
    updateRegion();
}

void KivoGlassObject::updateRegion()
{
    const QSizeF size = m_backdrop ? m_backdrop->size() : QSizeF();
    const QRectF region = glassRegion(m_lenses.values(), size);
    if (region == m_region)
        return;
    m_region = region;
    emit backdropRegionChanged();
}

void KivoGlassObject::holdBackdrop()
{
    const bool layered = backdropLayered();
    ++m_backdropUsers;
    if (layered != backdropLayered())
        emit backdropLayeredChanged();
}

void KivoGlassObject::releaseBackdrop()
{
    const bool layered = backdropLayered();
    // The floor keeps a surplus release from cancelling out the next hold.
    m_backdropUsers = std::max(0, m_backdropUsers - 1);
    if (layered != backdropLayered())
        emit backdropLayeredChanged();
}

void KivoGlassObject::setSegmentedTabBar(QQmlComponent* component)
{
    if (component == m_segmentedTabBar)
        return;
    m_segmentedTabBar = component;
    emit segmentedTabBarChanged();
}

KivoLensStyleObject::KivoLensStyleObject(QObject* parent)
    : QObject(parent)
{
}

// Nothing is cached: each output property computes the whole style again from the current inputs.
LensStyle KivoLensStyleObject::style() const
{
    // A fully transparent tint means no tint, whereas a blur of 0 is a real request and only a
    // negative one means none.
    const std::optional<QColor> tint = m_tint.alpha() > 0 ? std::optional<QColor>(m_tint) : std::nullopt;
    const std::optional<double> blur = m_blur >= 0 ? std::optional<double>(m_blur) : std::nullopt;
    LensInput in;
    if (m_panel) {
        in = liquidPanelLens(m_radius, m_circle, m_amount, blur, tint, m_strength);
    } else {
        in.tint = tint;
        in.radius = m_radius;
        in.circle = m_circle;
        in.amount = m_amount;
        in.blur = blur;
        in.frosted = m_frosted;
        in.strength = m_strength;
        in.clear = m_clear;
    }
    // Set after both branches, because liquidPanelLens is not given the magnification.
    in.magnification = m_magnification;
    return kivoLensStyle(in, m_dark);
}

} // namespace kivo::widgets
