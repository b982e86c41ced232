/*
 * Exposes a palette to QML as read-only properties, each generated by a macro together with its
 * getter.
 */
#pragma once
// KivoPalette for QML: the named colours of one palette.
#include "palette.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivo::theme {

// The macro uses one name for the property, the getter and the palette member, so a new colour
// must exist in KivoPalette first. CONSTANT properties have no change signal: bindings do not
// follow a changed colour, and another palette needs another object.
class KivoPaletteObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KivoPalette)
    QML_UNCREATABLE("KivoPalette comes from KivoTheme.palette")
#define KIVO_PALETTE_COLOR(name) \
    Q_PROPERTY(QColor name READ name CONSTANT) \
public: \
    QColor name() const { return m_p.name; } \
private:
    KIVO_PALETTE_COLOR(brand)
    KIVO_PALETTE_COLOR(onBrand)
    KIVO_PALETTE_COLOR(orange)
    KIVO_PALETTE_COLOR(surface)
    KIVO_PALETTE_COLOR(surfaceLow)
    KIVO_PALETTE_COLOR(surfaceHigh)
    KIVO_PALETTE_COLOR(surfaceHighest)
    KIVO_PALETTE_COLOR(groupedBackground)
    KIVO_PALETTE_COLOR(groupedCell)
    KIVO_PALETTE_COLOR(text)
    KIVO_PALETTE_COLOR(secondaryText)
    KIVO_PALETTE_COLOR(separator)
    KIVO_PALETTE_COLOR(outline)
    KIVO_PALETTE_COLOR(fill)
    KIVO_PALETTE_COLOR(green)
    KIVO_PALETTE_COLOR(greenTint)
    KIVO_PALETTE_COLOR(red)
    KIVO_PALETTE_COLOR(redTint)
#undef KIVO_PALETTE_COLOR
public:
    explicit KivoPaletteObject(const KivoPalette& p, QObject* parent = nullptr)
        : QObject(parent)
        , m_p(p)
    {
    }

private:
    // A copy, so the object does not depend on how long the palette passed in lives.
    KivoPalette m_p;
};

} // namespace kivo::theme
