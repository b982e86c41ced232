#pragma once
// What the gallery's check mode looks for in a rendered view, beyond QML warnings: a view that
// shows nothing, and text that does not fit the box it was given.
#include <QImage>
#include <QStringList>

class QQuickItem;

namespace kivo::gallery {

// Whether the picture is one colour (give or take antialiasing noise): nothing was drawn over
// the surface.
bool looksBlank(const QImage& shot);

// The visible texts under `root` whose laid-out text is wider or taller than their item, with
// neither eliding nor clipping to keep it in: "name "text" 212x20 in 180x20".
QStringList overflowingTexts(QQuickItem* root);

} // namespace kivo::gallery
