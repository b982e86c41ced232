/*
 * Gives QML the module's functions for monograms, presence, marks and glass, turning their pairs
 * and structs into lists and maps, and holds the reduced-motion flag. Presence arrives as a name
 * that presenceFromName() parses at each call. The flag starts from the desktop's setting and
 * follows it through setReducedMotion(), which drops repeated values.
 */
#include "kit_object.h"

#include "brand_marks.h"
#include "core/l10n/app_language.h"
#include "core/theme/desktop_motion.h"
#include "monogram.h"
#include "presence_text.h"
#include "render_path.h"

namespace kivo::widgets {

KivoKitObject::KivoKitObject(QObject* parent)
    : QObject(parent)
{
    connect(l10n::LocaleNotifier::instance(), &l10n::LocaleNotifier::changed, this, &KivoKitObject::languageChanged);
    follow(theme::DesktopMotion::instance());
}

void KivoKitObject::follow(theme::DesktopMotion* desktop)
{
    // An empty optional leaves the flag at its present value until the desktop reports a change.
    if (const std::optional<bool> reduced = desktop->reduced())
        setReducedMotion(*reduced);
    connect(desktop, &theme::DesktopMotion::changed, this, &KivoKitObject::setReducedMotion);
}

// The widgets:: qualifier is needed here and in the methods below that share a free function's
// name: the bare name would find the member itself and recurse.
bool KivoKitObject::softwareRenderer() const { return widgets::softwareRenderer(); }

QString KivoKitObject::language() const { return l10n::code(l10n::currentLanguage); }

void KivoKitObject::setReducedMotion(bool on)
{
    if (on == m_reducedMotion)
        return;
    m_reducedMotion = on;
    emit reducedMotionChanged();
}

QString KivoKitObject::monogram(const QString& name) const { return widgets::monogram(name); }

QVariantList KivoKitObject::monogramColors(const QString& name) const
{
    const auto [top, bottom] = widgets::monogramColors(name);
    return { top, bottom };
}

QColor KivoKitObject::presenceColor(const QString& presence) const
{
    return widgets::presenceColor(presenceFromName(presence));
}

bool KivoKitObject::showsPresence(const QString& presence) const
{
    return presenceFromName(presence) != Presence::unknown;
}

QString KivoKitObject::presenceText(const QString& presence, qint64 lastSeenAt) const
{
    return widgets::presenceText(presenceFromName(presence), lastSeenAt);
}

QString KivoKitObject::serviceCodeIcon(const QString& text) const { return glyphName(widgets::serviceCodeIcon(text)); }

QString KivoKitObject::kivoMarkAsset(qreal size, bool dark) const { return widgets::kivoMarkAsset(size, dark); }

QVariantMap KivoKitObject::animatedMarkPose(qreal t, qreal size) const
{
    const AnimatedMarkPose p = widgets::animatedMarkPose(t, size);
    // The pose's rotation is in radians and leaves in degrees, so a quarter turn of about 1.571
    // becomes 90.
    return { { QStringLiteral("rotation"), p.rotation * 180.0 / 3.14159265358979323846 },
        { QStringLiteral("dotX"), p.dotCentre.x() }, { QStringLiteral("dotY"), p.dotCentre.y() },
        { QStringLiteral("dotDiameter"), p.dotDiameter } };
}

QColor KivoKitObject::windowGlassTint(bool dark) const
{
    // Black at alpha 0xB3, 179 of 255 or about 70 %. fromRgba() keeps that alpha, which the plain
    // QColor(QRgb) constructor ignores.
    return dark ? QColor::fromRgba(0xB3000000) : QColor(Qt::transparent);
}

qreal KivoKitObject::scrollBarTopInset(bool vertical, qreal floatingHeaderHeight) const
{
    return vertical && floatingHeaderHeight > 0 ? floatingHeaderHeight : 0;
}

} // namespace kivo::widgets
