/*
 * Derives the background's colours from a name: setName takes two monogram colours, builds the
 * shader's colours and the painted blobs from them, then emits changed. Before the first setName
 * both lists are empty, and the getters return zero vectors or empty values.
 */
#include "aurora_model.h"

#include "core/widgets/monogram.h"

namespace kivo::call_screen {

void AuroraModel::setName(const QString& name)
{
    // The blob check lets the first call through even for an empty name, which already equals the
    // initial m_name.
    if (name == m_name && !m_blobs.isEmpty())
        return;
    m_name = name;
    const auto [first, second] = widgets::monogramColors(name);
    m_shader = shaderColours(first, second);
    m_blobs = paintedBlobs(first, second);
    Q_EMIT changed();
}

QVector3D AuroraModel::colour(int i) const
{
    if (i >= m_shader.size())
        return {};
    const QColor& c = m_shader[i];
    return {float(c.redF()), float(c.greenF()), float(c.blueF())};
}

QVariantList AuroraModel::blobs() const
{
    QVariantList out;
    for (const Blob& b : m_blobs)
        out << QVariantMap{{"color", b.colour}, {"alpha", b.alpha}, {"radius", b.radius}};
    return out;
}

QVariantMap AuroraModel::place(int index, double seconds, double w, double h) const
{
    if (index < 0 || index >= m_blobs.size())
        return {};
    const BlobPlace p = blobAt(m_blobs[index], index, seconds, w, h);
    return {{"x", p.centre.x()}, {"y", p.centre.y()}, {"radius", p.radius}};
}

} // namespace kivo::call_screen
