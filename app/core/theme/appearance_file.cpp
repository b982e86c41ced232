/*
 * Converts the system accent flag to and from its JSON document; only a JSON true reads as true,
 * so 1 or "true" gives false.
 */
#include "appearance_file.h"

#include <QJsonObject>

namespace kivo::theme {

bool parseAppearance(const QJsonDocument& doc)
{
    if (!doc.isObject())
        return false;
    const QJsonValue v = doc.object().value(QStringLiteral("systemAccent"));
    return v.isBool() && v.toBool();
}

QJsonDocument appearanceDocument(bool systemAccent)
{
    return QJsonDocument(QJsonObject { { QStringLiteral("systemAccent"), systemAccent } });
}

} // namespace kivo::theme
