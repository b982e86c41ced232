#include "render_path.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace kivo::widgets {

bool softwareRendering(const RenderSetting& s)
{
    const auto software = [](const QByteArray& name) { return name.trimmed().toLower() == "software"; };
    if (software(s.quickBackend) || software(s.sceneDevice) || software(s.chosenBackend.toUtf8()))
        return true;
    // These platforms have no GL context to give: Qt Quick falls back to software by itself,
    // unless the graphics hardware interface is asked for by name.
    const bool noGl = s.platform == QLatin1String("offscreen") || s.platform == QLatin1String("minimal");
    const QByteArray asked = s.quickBackend.trimmed().toLower();
    return noGl && asked != "rhi" && asked != "opengl";
}

bool softwareRenderer()
{
    static const bool software = softwareRendering(RenderSetting{qgetenv("QT_QUICK_BACKEND"), qgetenv("QMLSCENE_DEVICE"),
        QQuickWindow::sceneGraphBackend(), QGuiApplication::platformName()});
    return software;
}

} // namespace kivo::widgets
