#pragma once
// What lies behind the call screen: the layered black background with the caller's picture,
// plain black, or the animated coloured background of the chosen look while a call rings in;
// the colours its shader receives and the blobs of its painted stand-in.
#include "core/l10n/preferences.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

namespace kivo::call_screen {

enum class BackdropKind { layered, black, aurora };

struct BackdropChoice {
    BackdropKind kind = BackdropKind::layered;
    QString shader; // the shader asset of an aurora ("" for the painted background)
    bool star = false; // the brand star over the layered background
    bool operator==(const BackdropChoice&) const = default;
};

// Looks apply only to an incoming call that still rings.
BackdropChoice backdropFor(l10n::CallLook look, bool ringingIn);

// The colour with its hue turned by `degrees` (wrapping either way round the circle).
QColor turnHue(const QColor& colour, double degrees);

// The shader's three colours, in the order it takes them: the second colour, the first, and
// the second turned by 35 degrees.
QList<QColor> shaderColours(const QColor& first, const QColor& second);

struct Blob {
    QColor colour;
    QPointF centre; // fractions of width and height
    double drift = 0;
    double period = 0; // seconds
    double radius = 0; // a fraction of the larger side
    double alpha = 0;
};
// The five blobs of the painted background, back to front.
QList<Blob> paintedBlobs(const QColor& first, const QColor& second);

// Where blob `index` stands at `seconds` in a w × h area: its centre and radius in pixels.
struct BlobPlace {
    QPointF centre;
    double radius = 0;
};
BlobPlace blobAt(const Blob& blob, int index, double seconds, double w, double h);

} // namespace kivo::call_screen
