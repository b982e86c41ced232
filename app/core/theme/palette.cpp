/*
 * Holds the two fixed colour sets as local statics, built on first use and then shared by
 * reference.
 */
#include "palette.h"

namespace kivo::theme {

const KivoPalette& KivoPalette::dark()
{
    // Values match the struct's members by position, and since all are QColor a swapped pair still
    // compiles. The top byte is alpha: 0x14 is 20 of 255, about 8 percent opaque.
    static const KivoPalette p {
        argb(0xFF6A5CF6), argb(0xFFFFFFFF), argb(0xFFFF9F0A), argb(0xFF000000), argb(0xFF111113),
        argb(0xFF1C1C1E), argb(0xFF2C2C2E), argb(0xFF000000), argb(0xFF1C1C1E), argb(0xFFF5F5F7),
        argb(0xFF98989F), argb(0xFF2C2C2E), argb(0xFF48484A), argb(0x14F5F5F7), argb(0xFF30D158),
        argb(0x2930D158), argb(0xFFFF453A), argb(0x29FF453A),
    };
    return p;
}

const KivoPalette& KivoPalette::light()
{
    static const KivoPalette p {
        argb(0xFF3B2FD6), argb(0xFFFFFFFF), argb(0xFFB25000), argb(0xFFFFFFFF), argb(0xFFF2F2F7),
        argb(0xFFF2F2F7), argb(0xFFE5E5EA), argb(0xFFF2F2F7), argb(0xFFFFFFFF), argb(0xFF1C1C1E),
        argb(0xFF6E6E73), argb(0xFFE5E5EA), argb(0xFFC7C7CC), argb(0x141C1C1E), argb(0xFF248A3D),
        argb(0x1F34C759), argb(0xFFD70015), argb(0x1FFF3B30),
    };
    return p;
}

} // namespace kivo::theme
