#pragma once
// Which scene graph draws Kivo's windows. Under Qt Quick's software renderer no shader runs:
// layer effects and shader effects draw nothing at all, so the kit's views fall back to plain
// drawing (a plain clip, a rounded rectangle, no shadow), and nothing may reach for OpenGL,
// which would map the whole GL driver for a window that never uses it.
#include <QByteArray>
#include <QString>

namespace kivo::widgets {

struct RenderSetting {
    QByteArray quickBackend;   // QT_QUICK_BACKEND
    QByteArray sceneDevice;    // QMLSCENE_DEVICE, its older name
    QString chosenBackend;     // what the program chose (QQuickWindow::sceneGraphBackend)
    QString platform;          // the Qt platform plugin's name
};

bool softwareRendering(const RenderSetting& setting);

// The process's, read once the application object exists; the same for the whole run.
bool softwareRenderer();

} // namespace kivo::widgets
