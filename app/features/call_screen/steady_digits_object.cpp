/*
 * Hands the runs to QML as maps; views read the keys by name, so renaming one breaks them without
 * a build error.
 */
#include "steady_digits_object.h"

#include <QVariantMap>

namespace kivo::call_screen {

QVariantList SteadyDigits::runs(const QString& text) const
{
    QVariantList out;
    for (const SteadyRun& r : steadyRuns(text))
        out << QVariantMap{{QStringLiteral("text"), r.text}, {QStringLiteral("number"), r.number}};
    return out;
}

} // namespace kivo::call_screen
