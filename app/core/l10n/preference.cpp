/*
 * Supplies ready-made decode and encode functions for the rules of boolean preferences.
 */
#include "preference.h"

namespace kivo::l10n {

std::function<std::optional<bool>(const QJsonValue&)> onlyBool(bool counts)
{
    return [counts](const QJsonValue& v) -> std::optional<bool> {
        // With counts = true, only a stored true yields a value; false, a number or an absent key
        // yields nothing.
        if (v.isBool() && v.toBool() == counts)
            return counts;
        return std::nullopt;
    };
}

QJsonValue encodeBool(const bool& v) { return QJsonValue(v); }

} // namespace kivo::l10n
