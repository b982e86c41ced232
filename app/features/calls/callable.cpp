/*
 * Compares the whole trimmed text with each placeholder word, so " Unknown " is refused while
 * "unknown1" passes.
 */
#include "callable.h"

namespace kivo::calls {

bool callable(const QString& number)
{
    const QString n = number.trimmed();
    return !n.isEmpty() && n.compare(u"anonymous", Qt::CaseInsensitive) != 0
        && n.compare(u"unknown", Qt::CaseInsensitive) != 0 && n.compare(u"<unknown>", Qt::CaseInsensitive) != 0;
}

} // namespace kivo::calls
