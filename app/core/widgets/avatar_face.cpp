/*
 * Turns an avatar's inputs into a plain description of what to paint, with no state kept between
 * calls. avatarFace settles the look first, then the background from it, then the centre layer,
 * where the first case that fits returns and leaves the later fields at their defaults. The name
 * is tested for a leading digit or sign, while the finished monogram is tested for script and
 * length to pick its size, font and lift. photoSource stands apart and only tells whose picture to
 * ask for.
 */
#include "avatar_face.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace kivo::widgets {

namespace {

bool holdsLetter(const QString& s)
{
    // Goes by whole code points, as a letter outside the 16-bit range takes two QChars and neither
    // half counts as a letter.
    for (char32_t cp : s.toUcs4()) {
        if (QChar::isLetter(cp))
            return true;
    }
    return false;
}

bool holdsLatinLetter(const QString& s)
{
    for (QChar c : s) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return true;
    }
    return false;
}

bool holdsArabicBlock(const QString& s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return true;
    }
    return false;
}

int graphemes(const QString& s)
{
    // The finder starts at 0, so each boundary after it closes one visible character: a letter
    // with a combining mark counts once, and an empty text gives 0.
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    int n = 0;
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

// The name without the marks that only steer its direction (a number isolated inside Persian
// text starts with one).
QString withoutDirectionMarks(QString name)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return name.remove(marks).trimmed();
}

} // namespace

bool looksLikeNumber(const QString& name)
{
    // A number written in Persian or Arabic-Indic digits (how a Persian interface shows one) is
    // as much a number as one in Latin digits: it gets the person glyph, never a digit as its
    // monogram.
    static const QRegularExpression numberLike(QStringLiteral("^[0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}+*#]"));
    return numberLike.match(withoutDirectionMarks(name)).hasMatch();
}

AvatarFace avatarFace(const AvatarInput& in)
{
    AvatarFace f;
    const Glyph code = serviceCodeIcon(in.number);
    if (!in.hasIcon && code != Glyph::none && !in.glass)
        f.look = AvatarLook::serviceCode;
    else if (looksLikeNumber(in.name))
        f.look = AvatarLook::number;

    if (in.glass) {
        f.glassBackground = true;
        f.top = f.bottom = QColor::fromRgbF(1, 1, 1, 0.05f);
    } else if (f.look == AvatarLook::serviceCode) {
        f.top = in.dark ? QColor::fromRgba(0xFF2A2A2D) : QColor::fromRgba(0xFFFFFFFF);
        f.bottom = in.dark ? QColor::fromRgba(0xFF141415) : QColor::fromRgba(0xFFF2F2F4);
    } else if (f.look == AvatarLook::number) {
        f.top = QColor::fromRgba(0xFFABABB0);
        f.bottom = QColor::fromRgba(0xFF85858B);
    } else {
        std::tie(f.top, f.bottom) = monogramColors(in.colorKey.isEmpty() ? in.name : in.colorKey);
    }

    if (f.look == AvatarLook::serviceCode) {
        f.glyph = code;
        f.gradedGlyph = true;
        f.glyphTop = in.dark ? QColor::fromRgba(0xFFFFFFFF) : QColor::fromRgba(0xFF6E6E74);
        f.glyphBottom = in.dark ? QColor::fromRgba(0xFFB4B4BA) : QColor::fromRgba(0xFF3C3C41);
        f.hairline = in.dark ? QColor::fromRgbF(1, 1, 1, 0.12f) : QColor::fromRgbF(0, 0, 0, 0.08f);
        return f;
    }
    // The background chosen above stays, so a name such as 101 with its own glyph still gets the
    // number greys.
    if (in.hasIcon)
        return f; // the caller's glyph in white
    // Has to come before the number case: glass rules out the service-code look, so a name such as
    // *1 is already marked as a number and would get the person glyph.
    if (in.glass && code != Glyph::none) {
        f.glyph = code; // plain white glyph on glass
        return f;
    }
    if (f.look == AvatarLook::number) {
        f.glyph = Glyph::person;
        return f;
    }
    f.monogram = monogram(in.name);
    const int count = graphemes(f.monogram);
    // On a 100-pixel avatar a monogram without letters is set at 50 pixels, a single letter at 44
    // and a longer one at 38.
    if (!f.monogram.isEmpty() && !holdsLetter(f.monogram))
        f.fontFactor = 0.5;
    else if (count == 1)
        f.fontFactor = 0.44;
    else
        f.fontFactor = 0.38;
    f.fontWeight = in.glass ? 400 : 600;
    f.letterSpacing = count < 2 ? 0 : 0.01;
    f.latinFont = holdsLatinLetter(f.monogram);
    f.raise = holdsArabicBlock(f.monogram) ? 0.15 : 0;
    return f;
}

std::optional<PhotoSource> photoSource(const std::optional<QString>& username, int version,
    const std::optional<QString>& number, const std::optional<std::vector<ColleaguePhoto>>& directory)
{
    if (username && !username->isEmpty() && version >= 1)
        return PhotoSource { *username, version };
    if (!number || !directory)
        return std::nullopt;
    for (const ColleaguePhoto& c : *directory) {
        // An entry without a photo doesn't end the search; a later one with the same extension may
        // still have one.
        if (c.extension == *number && c.avatarVersion > 0)
            return PhotoSource { c.username, c.avatarVersion };
    }
    return std::nullopt;
}

} // namespace kivo::widgets
