#pragma once
// appearance.json in the application support folder: {"systemAccent": true or false}, kept in a
// state::JsonStore.
#include <QJsonDocument>

namespace kivo::theme {

// The file's "systemAccent" flag; false for a malformed file or one without the flag.
bool parseAppearance(const QJsonDocument& doc);
QJsonDocument appearanceDocument(bool systemAccent);

} // namespace kivo::theme
