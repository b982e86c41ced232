/*
 * Keeps one digit family for the whole process and announces only a real change.
 */
#include "digit_font.h"

namespace kivo::l10n {

DigitFont* DigitFont::instance()
{
    static DigitFont font;
    return &font;
}

void DigitFont::setFamily(const QString& family)
{
    if (family == m_family)
        return;
    m_family = family;
    emit changed();
}

} // namespace kivo::l10n
