/*
 * Decides from the requested backend, the platform, the glass choice and the GL driver's name
 * whether to start on software rendering. needsGlProbe() comes first, since it tells the caller
 * whether that name is needed at all.
 */
#include "renderer_choice.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kivo::host {

bool needsGlProbe(const RendererInputs& in)
{
    if (!in.quickBackend.trimmed().isEmpty() || !in.sceneDevice.trimmed().isEmpty())
        return false;
    // Qt Quick falls back to software there by itself.
    if (in.platform == QLatin1String("offscreen") || in.platform == QLatin1String("minimal"))
        return false;
    return !in.glassChosen.value_or(false);
}

bool softwareRasteriser(const QString& glRenderer)
{
    const QString name = glRenderer.trimmed().toLower();
    if (name.isEmpty())
        return true;
    // Mesa's: "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", and the classic "Software Rasterizer".
    for (const char* software : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
        if (name.contains(QLatin1String(software)))
            return true;
    return false;
}

bool useSoftwareRenderer(const RendererInputs& in, const QString& glRenderer)
{
    // needsGlProbe() is asked again because a skipped probe can leave the name empty, which
    // softwareRasteriser() would take for missing GL.
    return needsGlProbe(in) && softwareRasteriser(glRenderer);
}

std::optional<bool> storedGlassChoice(const QString& folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    QFile file(QDir(folder).filePath(QStringLiteral("language.json")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The read stops at 1 MiB; broken JSON or a missing key gives a non-boolean value and so no
    // choice.
    const QJsonValue glass = QJsonDocument::fromJson(file.read(1 << 20)).object().value(QStringLiteral("liquidGlass"));
    return glass.isBool() ? std::optional<bool>(glass.toBool()) : std::nullopt;
}

} // namespace kivo::host
