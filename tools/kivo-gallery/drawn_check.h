#pragma once
// Whether a rendered view drew what it holds: every text that is shown (visible, not
// transparent, inside the window and its clips) must leave more than one colour where it
// stands. A card or pane whose drawing failed (a layer effect the renderer cannot run)
// leaves its texts' places flat.
#include <QImage>
#include <QStringList>

class QQuickItem;

namespace kivo::gallery {

// The texts that left nothing, each as "text" at x,y; empty when all were drawn.
QStringList undrawnTexts(QQuickItem* root, const QImage& shot);

// The OpenGL driver libraries this process has mapped (Mesa's, LLVM); the software renderer
// must need none of them.
QStringList mappedGlDrivers();

} // namespace kivo::gallery
