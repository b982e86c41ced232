/*
 * Computes the geometry once at construction, so the getters match the default inputs before any
 * setter runs.
 */
#include "nav_objects.h"

namespace kivo::liquid_tabs {

MorphingBarGeometry::MorphingBarGeometry(QObject* parent)
    : QObject(parent)
{
    m_out = morphGeometry(m_in, m_liquid);
}

} // namespace kivo::liquid_tabs
