#pragma once
// Which scene graph the window runs on. A software rasteriser (Mesa's llvmpipe or softpipe, or
// no GL at all) draws every GL frame of the whole window on the processor, and the glass layers
// and the driver itself take far more memory than the window does: there Qt Quick's own software
// renderer, which repaints only what changed, draws the plain look for much less. A user who
// chose glass in the display settings keeps it, on the GL path; so does anyone who asks for a
// backend by name (QT_QUICK_BACKEND=rhi is how tests and the gallery ask for GL).
#include <QByteArray>
#include <QString>
#include <optional>

namespace kivo::host {

struct RendererInputs {
    QByteArray quickBackend;         // QT_QUICK_BACKEND
    QByteArray sceneDevice;          // QMLSCENE_DEVICE, its older name
    QString platform;                // the Qt platform plugin asked for (QT_QPA_PLATFORM)
    std::optional<bool> glassChosen; // the display settings' glass, when the user set it
};

// Whether the GL driver must be asked what it is before the window is made: not when a backend
// was asked for, on platforms with no GL to give, or when the user chose glass.
bool needsGlProbe(const RendererInputs& in);

// A GL renderer's name as the driver gives it: whether it rasterises on the processor. An empty
// name is no GL context at all.
bool softwareRasteriser(const QString& glRenderer);

// Whether Kivo starts on the software renderer itself; `glRenderer` is what the probe found
// (an empty name: no GL), asked for only when needsGlProbe.
bool useSoftwareRenderer(const RendererInputs& in, const QString& glRenderer);

// The glass the user chose in the display settings, from the preference file App keeps in
// `folder` (language.json); nothing when the file holds no choice.
std::optional<bool> storedGlassChoice(const QString& folder);

} // namespace kivo::host
