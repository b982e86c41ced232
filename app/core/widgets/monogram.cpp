/*
 * Derives from plain text what an avatar draws without a photo. monogram() reduces a name to the
 * words that begin with a letter and takes the initials of the first and last.
 * monogramColorIndex() hashes the trimmed, lower-cased name to a row of the gradient table, so the
 * same name gets the same colours in every run. serviceCodeIcon() works apart from these and picks
 * a glyph, which glyphName() turns into a file name.
 */
#include "monogram.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace kivo::widgets {

namespace {

// The first grapheme cluster of a text.
QString firstGrapheme(const QString& text)
{
    if (text.isEmpty())
        return {};
    // One visible character can span several UTF-16 units, as an emoji with a skin tone does, so
    // cutting after the first unit could split it.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const int end = finder.toNextBoundary();
    // Without a further boundary the finder returns -1, and one unit is taken instead.
    return text.left(end > 0 ? end : 1);
}

bool isLetter(char32_t cp) { return QChar::isLetter(cp); }
bool isLetterOrNumber(char32_t cp) { return QChar::isLetterOrNumber(cp); }

bool inArabicScript(char32_t cp)
{
    // The Arabic block, its supplement and the two blocks of presentation forms; Persian letters
    // lie in them too.
    return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0xFB50 && cp <= 0xFDFF)
        || (cp >= 0xFE70 && cp <= 0xFEFF);
}

char32_t firstCodePoint(const QString& s)
{
    // Two UTF-16 units can hold any code point, as a surrogate pair; an empty text gives 0.
    const auto ucs4 = s.left(2).toUcs4();
    return ucs4.isEmpty() ? 0 : ucs4.first();
}

const QSet<QString>& titles()
{
    // Looked up with the lower-cased word, so a Latin entry must be written in lower case to
    // match.
    static const QSet<QString> t {
        QStringLiteral("mr"), QStringLiteral("mrs"), QStringLiteral("ms"), QStringLiteral("miss"),
        QStringLiteral("dr"), QStringLiteral("eng"), QStringLiteral("prof"), QStringLiteral("sir"),
        QStringLiteral("agha"), QStringLiteral("aghaye"), QStringLiteral("aghay"), QStringLiteral("agha-ye"),
        QStringLiteral("khanom"), QStringLiteral("khanoom"), QStringLiteral("ostad"), QStringLiteral("haj"),
        QStringLiteral("haji"), QStringLiteral("mohandes"), QStringLiteral("doctor"), QStringLiteral("dear"),
        QStringLiteral("آقا"), QStringLiteral("آقای"), QStringLiteral("اقای"), QStringLiteral("خانم"),
        QStringLiteral("دکتر"), QStringLiteral("مهندس"), QStringLiteral("استاد"), QStringLiteral("حاج"),
        QStringLiteral("حاجی"), QStringLiteral("سرکار"),
    };
    return t;
}

bool beginsWithLetter(const QString& word) { return !word.isEmpty() && isLetter(firstCodePoint(word)); }

} // namespace

QString monogram(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString first = firstGrapheme(trimmed);
    const char32_t cp = firstCodePoint(first);
    // A sign above U+218F that is neither letter nor number, such as U+1F600, is returned whole; a
    // lower one, such as an opening bracket, goes on to the word search.
    if (!isLetterOrNumber(cp) && cp > 0x218F)
        return first;

    static const QRegularExpression brackets(QStringLiteral("\\([^)]*\\)|\\[[^\\]]*\\]"));
    static const QRegularExpression separators(QStringLiteral("[\\s\\-_.,/|]+"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString stripped = trimmed;
    // Text in brackets does not count: "Anna (Sales) Berg" leaves Anna and Berg, which gives "AB".
    stripped.replace(brackets, QStringLiteral(" "));
    QStringList words;
    for (const QString& w : stripped.split(separators, Qt::SkipEmptyParts)) {
        // "Dr. Anna Berg" splits into Dr, Anna and Berg; Dr is dropped as a title, so the result
        // is again "AB". Words that begin with a digit are dropped too.
        if (beginsWithLetter(w) && !titles().contains(w.toLower()))
            words << w;
    }
    // When nothing is left, the words are taken again with titles and brackets kept: "Dr" alone
    // gives "D".
    if (words.isEmpty()) {
        for (const QString& w : trimmed.split(blanks, Qt::SkipEmptyParts)) {
            if (beginsWithLetter(w))
                words << w;
        }
    }
    // A name without any word that begins with a letter falls back to its first character: "42"
    // gives "4".
    if (words.isEmpty())
        return first.toUpper();

    QString result = firstGrapheme(words.first());
    if (words.size() > 1) {
        const QString last = firstGrapheme(words.last());
        // If either initial is in Arabic script only the first is kept, since two such letters
        // side by side can join into one shape.
        if (!inArabicScript(firstCodePoint(result)) && !inArabicScript(firstCodePoint(last)))
            result += last;
    }
    return result.toUpper();
}

quint32 fnv1a32(const QString& text)
{
    quint32 h = 0x811C9DC5u;
    for (QChar unit : text) {
        // Whole 16-bit units are mixed in, not bytes, so beyond ASCII the hash differs from FNV-1a
        // over UTF-8. The unsigned product wraps at 32 bits, which the hash relies on.
        h ^= unit.unicode();
        h *= 16777619u;
    }
    return h;
}

// The remainder is taken while the hash is still unsigned, so the index is 0 to 8; the 9 must
// equal the number of rows in monogramColors().
int monogramColorIndex(const QString& name) { return int(fnv1a32(name.trimmed().toLower()) % 9u); }

std::pair<QColor, QColor> monogramColors(const QString& name)
{
    static const quint32 pairs[9][2] = {
        { 0xFF8E8CF0, 0xFF5856D6 }, { 0xFF7FD3E0, 0xFF2F9DB3 }, { 0xFFFFA48F, 0xFFE5634E },
        { 0xFFCC94EC, 0xFF9B4FCB }, { 0xFF7DB8F5, 0xFF2F7FD9 }, { 0xFFFFC46B, 0xFFD98A1E },
        { 0xFFF59AB3, 0xFFD4537A }, { 0xFF8ED8A0, 0xFF3CA65A }, { 0xFFB8B8C0, 0xFF7C7C85 },
    };
    const int i = monogramColorIndex(name);
    return { QColor::fromRgba(pairs[i][0]), QColor::fromRgba(pairs[i][1]) };
}

QString glyphName(Glyph glyph)
{
    switch (glyph) {
    case Glyph::none:
        return {};
    case Glyph::soundWave:
        return QStringLiteral("sound-wave");
    case Glyph::starCluster:
        return QStringLiteral("star-cluster");
    case Glyph::voicemail:
        return QStringLiteral("voicemail");
    case Glyph::microphone:
        return QStringLiteral("microphone");
    case Glyph::swapCalls:
        return QStringLiteral("swap-calls");
    case Glyph::dialPad:
        return QStringLiteral("dial-pad");
    case Glyph::person:
        return QStringLiteral("person");
    }
    return {};
}

Glyph serviceCodeIcon(const std::optional<QString>& text)
{
    // A missing text is treated as an empty one and gives no glyph.
    const QString t = text.value_or(QString()).trimmed();
    if (!t.contains(QLatin1Char('*')) && !t.contains(QLatin1Char('#')))
        return Glyph::none;
    if (t == QLatin1String("***"))
        return Glyph::soundWave;
    if (t == QLatin1String("*88"))
        return Glyph::starCluster;
    if (t == QLatin1String("*97"))
        return Glyph::voicemail;
    if (t == QLatin1String("*971") || t == QLatin1String("*972"))
        return Glyph::microphone;
    // *90 matches as a prefix, so digits may follow it, while *91 must match whole: "*90123" gives
    // swapCalls and "*911" gives dialPad.
    if (t == QLatin1String("*91") || t.startsWith(QLatin1String("*90")))
        return Glyph::swapCalls;
    return Glyph::dialPad;
}

} // namespace kivo::widgets
