#include "glass_object.h"

#include "core/theme/theme_inputs.h"
#include "core/l10n/preference_providers.h"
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
    m_backdrop = item;
    emit backdropChanged();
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

LensStyle KivoLensStyleObject::style() const
{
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
    in.magnification = m_magnification;
    return kivoLensStyle(in, m_dark);
}

} // namespace kivo::widgets
