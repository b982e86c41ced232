// Writes the two brand logos for dark backgrounds into assets/brand: the mark beside the
// wordmark "Kivo" (Inter Bold), and for the Persian interface the wordmark «کیوو» (Vazirmatn
// Bold) with the mark at its right, where Persian reading starts. The wordmark's letters are
// stored as outlines, so the logos draw the same without the fonts.
//
//   cmake --build build --target kivo-make-logos && build/bin/kivo-make-logos assets/brand
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr double kMark = 100;   // the mark's square, logo units
constexpr double kGap = 24;     // between the mark and the wordmark
constexpr double kCapHeight = 54; // how tall the Latin capitals stand

QString num(double v)
{
    QString s = QString::number(v, 'f', 2);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString pathData(const QPainterPath& p)
{
    QString d;
    for (int i = 0; i < p.elementCount(); ++i) {
        const QPainterPath::Element e = p.elementAt(i);
        if (e.isMoveTo())
            d += QStringLiteral("M%1 %2").arg(num(e.x), num(e.y));
        else if (e.isLineTo())
            d += QStringLiteral("L%1 %2").arg(num(e.x), num(e.y));
        else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = p.elementAt(i + 1);
            const QPainterPath::Element end = p.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6").arg(num(e.x), num(e.y), num(c2.x), num(c2.y), num(end.x), num(end.y));
            i += 2;
        }
    }
    return d;
}

// The wordmark's outline, its box moved to the origin.
QPainterPath wordmark(const QString& family, const QString& text, double pixelSize, double spacingPercent)
{
    QFont f(family);
    f.setPixelSize(int(pixelSize));
    f.setWeight(QFont::Bold);
    f.setLetterSpacing(QFont::PercentageSpacing, 100 + spacingPercent);
    QPainterPath p;
    p.addText(0, 0, f, text);
    const QRectF box = p.boundingRect();
    return p.translated(-box.topLeft());
}

QString logo(const QString& markBody, const QPainterPath& word, bool markAtRight)
{
    const double height = kMark;
    const double width = kMark + kGap + word.boundingRect().width();
    const double markX = markAtRight ? width - kMark : 0;
    const double wordX = markAtRight ? 0 : kMark + kGap;
    const double wordY = (height - word.boundingRect().height()) / 2;
    QString svg;
    QTextStream out(&svg);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << num(width) << ' ' << num(height)
        << "\" width=\"" << num(width) << "\" height=\"" << num(height) << "\"><title>Kivo</title>"
        << "<g transform=\"translate(" << num(markX + kMark / 2) << ' ' << num(kMark / 2) << ") scale("
        << QString::number(kMark / 240, 'f', 5) << ")\">" << markBody << "</g>"
        << "<path transform=\"translate(" << num(wordX) << ' ' << num(wordY) << ")\" d=\"" << pathData(word)
        << "\" fill=\"#FFFFFF\"/></svg>\n";
    return svg;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir brand(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets/brand"));
    const QDir fonts(brand.filePath(QStringLiteral("../fonts")));

    const int inter = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/opentype/inter/Inter-Bold.otf"));
    const int vazir = QFontDatabase::addApplicationFont(fonts.filePath(QStringLiteral("Vazirmatn-Bold.ttf")));
    QFile mark(brand.filePath(QStringLiteral("kivo-mark-dark.svg")));
    if (inter < 0 || vazir < 0 || !mark.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_logos: Inter Bold (fonts-inter), Vazirmatn Bold or the dark mark is missing\n");
        return 1;
    }
    // The mark's shapes, without its own <svg> and <title>.
    QString body = QString::fromUtf8(mark.readAll());
    body.remove(QRegularExpression(QStringLiteral("^.*?</title>|</svg>\\s*$"),
        QRegularExpression::DotMatchesEverythingOption));

    const QString interFamily = QFontDatabase::applicationFontFamilies(inter).value(0);
    const QString vazirFamily = QFontDatabase::applicationFontFamilies(vazir).value(0);
    // Inter's capitals stand 0.727 of the size.
    const QPainterPath latin = wordmark(interFamily, QStringLiteral("Kivo"), kCapHeight / 0.727, -2);
    // The Persian letters are drawn as tall as the Latin wordmark's lowercase-and-capital mix.
    const QPainterPath persian = wordmark(vazirFamily, QStringLiteral("کیوو"), kCapHeight * 1.45, 0);

    const std::pair<QString, QString> files[] = {
        {QStringLiteral("kivo-logo-dark.svg"), logo(body, latin, false)},
        {QStringLiteral("kivo-logo-fa-dark.svg"), logo(body, persian, true)},
    };
    for (const auto& [name, svg] : files) {
        QFile f(brand.filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(svg.toUtf8()) < 0) {
            std::fprintf(stderr, "make_logos: cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    std::printf("make_logos: wrote the logos to %s\n", qPrintable(brand.absolutePath()));
    return 0;
}
