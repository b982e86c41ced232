/*
 * Turns accent colours from two sources, an organisation's text and a portal's D-Bus value, into
 * opaque colours, and picks the text colour to put on one. The functions keep no state. The two
 * parsers answer unusable input with an empty optional, which leaves the fallback to the caller.
 */
#include "accent.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QRegularExpression>
#include <cmath>

namespace kivo::theme {

namespace {
double linear(double c)
{
    // Undoes the sRGB gamma of one channel in 0..1, because the luminance weights below apply to
    // linear light.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

QColor onAccent(const QColor& colour)
{
    if (!colour.isValid())
        return Qt::white;
    const double l = 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
    // Pure green gives 0.7152 and takes the dark text; pure red gives 0.2126 and takes white.
    return l > 0.5 ? QColor::fromRgba(0xFF14142B) : QColor(Qt::white);
}

std::optional<QColor> parseOrganizationAccent(const std::optional<QString>& text)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9a-f]{6}$"));
    const QString t = text.value_or(QString()).toLower();
    // Absent text has become an empty string by now and fails here like any other mismatch.
    if (!hex.match(t).hasMatch())
        return std::nullopt;
    if (t == QLatin1String("#78a7ff") || t == QLatin1String("#9c95ff") || t == QLatin1String("#6a5cf6"))
        return std::nullopt;
    // "#ff8000" gives 255, 128 and 0; the pattern has already ensured that each pair is valid hex.
    return QColor::fromRgb(t.mid(1, 2).toInt(nullptr, 16), t.mid(3, 2).toInt(nullptr, 16),
        t.mid(5, 2).toInt(nullptr, 16));
}

QColor defaultSystemAccent() { return QColor::fromRgba(0xFF007AFF); }

std::optional<QColor> accentFromPortalValue(const QVariant& value)
{
    QVariant v = value;
    // ReadOne answers v, the older Read answers v inside v.
    for (int depth = 0; depth < 3 && v.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        v = qvariant_cast<QDBusVariant>(v).variant();
    double rgb[3] = { -1, -1, -1 };
    if (v.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto arg = qvariant_cast<QDBusArgument>(v);
        // Checked before extracting, since the argument is read in sequence and the reads below
        // rely on exactly three doubles.
        if (arg.currentSignature() != QLatin1String("(ddd)"))
            return std::nullopt;
        arg.beginStructure();
        arg >> rgb[0] >> rgb[1] >> rgb[2];
        arg.endStructure();
    } else if (v.canConvert<QVariantList>() && v.userType() != QMetaType::QString) {
        const QVariantList list = v.toList();
        if (list.size() != 3)
            return std::nullopt;
        for (int i = 0; i < 3; ++i) {
            if (list[i].userType() != QMetaType::Double)
                return std::nullopt;
            rgb[i] = list[i].toDouble();
        }
    } else {
        return std::nullopt;
    }
    for (double c : rgb) {
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (!(c >= 0.0 && c <= 1.0))
            return std::nullopt;
    }
    return QColor::fromRgbF(float(rgb[0]), float(rgb[1]), float(rgb[2]));
}

} // namespace kivo::theme
