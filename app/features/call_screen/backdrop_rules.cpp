/*
 * Picks what lies behind the call screen and computes the aurora's colours and movement. A blob's
 * place follows from the time passed in, so no earlier frame is needed. shaderColours and
 * paintedBlobs start from the same two colours, but the painted blobs darken them first.
 */
#include "backdrop_rules.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace kivo::call_screen {

BackdropChoice backdropFor(l10n::CallLook look, bool ringingIn)
{
    using l10n::CallLook;
    // Past this test the call is ringing in with a look other than kivo, so the star can be set
    // only here.
    if (!ringingIn || look == CallLook::kivo)
        return {BackdropKind::layered, {}, ringingIn && look == CallLook::kivo};
    switch (look) {
    case CallLook::black:
        return {BackdropKind::black, {}, false};
    case CallLook::ursaMajor:
        return {BackdropKind::aurora, QStringLiteral("shaders/kivo.frag"), false};
    case CallLook::aurora:
        return {BackdropKind::aurora, QStringLiteral("shaders/aurora.frag"), false};
    default:
        return {BackdropKind::aurora, {}, false};
    }
}

QColor turnHue(const QColor& colour, double degrees)
{
    float h = 0, s = 0, v = 0, a = 0;
    colour.getHsvF(&h, &s, &v, &a);
    // Qt reports a hue of -1 for greys, which have no hue to turn.
    if (h < 0) // achromatic
        return colour;
    double turned = std::fmod(h * 360.0 + degrees, 360.0);
    // fmod keeps the sign of its first argument: a hue of 10 turned by -32 gives -22, which
    // becomes 338.
    if (turned < 0)
        turned += 360.0;
    return QColor::fromHsvF(float(turned / 360.0), s, v, a);
}

QList<QColor> shaderColours(const QColor& first, const QColor& second)
{
    return {second, first, turnHue(second, 35)};
}

namespace {

QColor towardsBlack(const QColor& c, double amount)
{
    return QColor::fromRgbF(float(c.redF() * (1 - amount)), float(c.greenF() * (1 - amount)),
                            float(c.blueF() * (1 - amount)), c.alphaF());
}

} // namespace

QList<Blob> paintedBlobs(const QColor& first, const QColor& second)
{
    const QColor c1 = towardsBlack(first, 0.30);
    const QColor c2 = towardsBlack(second, 0.35);
    return {
        {c2, {0.25, 0.1}, 0.22, 13, 0.95, 0.85},
        {c1, {0.8, 0.25}, 0.18, 17, 0.7, 0.45},
        {turnHue(c2, 28), {0.55, 0.52}, 0.25, 19, 0.85, 0.45},
        {turnHue(c1, -32), {0.15, 0.85}, 0.2, 23, 0.75, 0.35},
        {turnHue(c2, -18), {0.85, 0.92}, 0.18, 29, 0.85, 0.4},
    };
}

BlobPlace blobAt(const Blob& b, int i, double s, double w, double h)
{
    // The index shifts the phase of each blob so that they do not move in step, and the vertical
    // phase runs at 0.8 of the horizontal one, so the path is not a plain ellipse.
    const double phase = 2 * M_PI / b.period * s;
    const double x = (b.centre.x() + std::sin(phase + i) * b.drift) * w;
    const double y = (b.centre.y() + std::cos(0.8 * phase + 1.7 * i) * b.drift * 0.8) * h;
    // The radius swings by 8 percent either way: a fraction of 0.95 in a 1000 × 600 area moves
    // between 874 and 1026 pixels.
    const double r = b.radius * std::max(w, h) * (1 + 0.08 * std::sin(1.3 * phase + 2.1 * i));
    return {{x, y}, r};
}

} // namespace kivo::call_screen
