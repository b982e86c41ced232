/*
 * Builds KivoText items from small QML snippets and checks the text they show, its layout and the
 * family of its digits; other tests drive DigitRunLayout directly, with options filled in by hand.
 * An item turns its source text into display text by the current language and digit mode, unless
 * it is verbatim, and passes that to its layout, where digit runs, wrapping and elision are
 * settled. Language, mode and digit family are shared by the whole process, so tests that depend
 * on the language set a LocaleGuard first and a changed family is put back.
 */
#include "core/l10n/digits.h"
#include "core/l10n/qml/digit_font.h"
#include "core/l10n/qml/digit_run_layout.h"
#include "core/l10n/qml/kivo_text_item.h"
#include "locale_guard.h"

#include <QGlyphRun>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

// Refers to the plugin of the statically linked QML module so that the linker keeps it; without it
// the import of Kivo.L10n in create() would fail. It has to stay outside the namespace below,
// since the plugin's function is a global one.
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

using namespace kivo::l10n;
using kivo::l10n::test::LocaleGuard;

namespace {

class KivoTextTest : public ::testing::Test {
protected:
    std::unique_ptr<QObject> create(const QByteArray& qml)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kivo.L10n\n" + qml, QUrl());
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }
    QQmlEngine engine;
};

TEST_F(KivoTextTest, ShowsTheTranslationAndFollowsTheLanguage)
{
    LocaleGuard guard(AppLanguage::fa, DigitsMode::all);
    auto object = create("KivoText { text: \"Line 2\" }");
    auto* text = qobject_cast<KivoTextItem*>(object.get());
    ASSERT_TRUE(text);
    // No row for the text: it stays English, its digit becomes Persian and gets its own run.
    EXPECT_EQ(text->displayText(), QStringLiteral("Line ۲"));
    EXPECT_TRUE(text->hasDigitRuns());
    EXPECT_EQ(text->textLayout().digitRanges(), (QList<QPair<int, int>>{{5, 1}}));
    EXPECT_GT(text->implicitWidth(), 0);

    // The item itself is not touched from here on: a change of the global language or mode has to
    // refresh it.
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(text->displayText(), QStringLiteral("Line 2"));
    EXPECT_FALSE(text->hasDigitRuns());
    setCurrentLanguage(AppLanguage::fa);
    setCurrentDigits(DigitsMode::latin);
    EXPECT_EQ(text->displayText(), QStringLiteral("Line 2"));
}

TEST_F(KivoTextTest, TranslatesTableRowsAndShowsMarkupAsText)
{
    LocaleGuard guard(AppLanguage::fa, DigitsMode::all);
    auto object = create("KivoText { text: \"Calls\" }");
    auto* text = qobject_cast<KivoTextItem*>(object.get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->displayText(), QStringLiteral("تماس\u200cها"));
    EXPECT_EQ(text->textLayout().direction(), Qt::RightToLeft);

    const QString fromServer = QStringLiteral("<b>Sara</b> &amp; <img src=x>");
    text->setText(fromServer);
    // The same string is checked at each stage, from the display text to the inner QTextLayout, so
    // neither the tags nor the entity may be interpreted on the way.
    EXPECT_EQ(text->displayText(), fromServer);
    EXPECT_EQ(text->textLayout().shownText(), fromServer);
    EXPECT_EQ(text->textLayout().textLayout()->text(), fromServer);
}

// A name from outside that equals one of our sentences, or matches one of their patterns, is
// shown as it is: neither translated nor its digits changed, whatever the language.
TEST_F(KivoTextTest, OutsideTextIsShownAsItIs)
{
    LocaleGuard guard(AppLanguage::fa, DigitsMode::all);
    const struct {
        const char* name;
        const char* translated; // what the same text shows when it is ours
    } cases[] = {
        {"Calls", "تماس‌ها"},
        {"Call 204", "تماس با ۲۰۴"},
        {"Answered by Reza", "Reza جواب داد"},
        {"Office 3", "Office ۳"},
    };
    auto object = create("KivoText { verbatim: true }");
    auto* text = qobject_cast<KivoTextItem*>(object.get());
    ASSERT_TRUE(text);
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        text->setText(name);
        EXPECT_EQ(text->displayText(), name) << c.name;
        EXPECT_FALSE(text->hasDigitRuns()) << c.name;
        // The flag alone must bring the item up to date, as the text is not set again. "Answered
        // by Reza" shows that a pattern can move the name to the front.
        text->setVerbatim(false);
        EXPECT_EQ(text->displayText(), QString::fromUtf8(c.translated)) << c.name;
        text->setVerbatim(true);
    }
}

TEST_F(KivoTextTest, ALatinLabelStartsWhereTheInterfaceStarts)
{
    LocaleGuard guard(AppLanguage::fa);
    auto object = create("KivoText { text: \"Mina Karimi\"; width: 300 }");
    auto* text = qobject_cast<KivoTextItem*>(object.get());
    ASSERT_TRUE(text);
    // Direction and side are separate: the letters run left to right, but in an item 300 wide the
    // line begins beyond 100, so it is aligned to the right.
    EXPECT_EQ(text->textLayout().direction(), Qt::LeftToRight) << "its own order stays left to right";
    EXPECT_GT(text->textLayout().textLayout()->lineAt(0).naturalTextRect().x(), 100) << "on the right, as the row";
}

TEST_F(KivoTextTest, ElidesWithinItsWidth)
{
    LocaleGuard guard(AppLanguage::en);
    auto object = create("KivoText { text: \"A rather long line of text that cannot fit\"; width: 60; elide: Text.ElideRight }");
    auto* text = qobject_cast<KivoTextItem*>(object.get());
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->truncated());
    EXPECT_TRUE(text->textLayout().shownText().endsWith(QChar(0x2026)));
    // The ellipsis counts towards the width: the cut text and its ellipsis together must fit into
    // 60.
    EXPECT_LE(text->textLayout().size().width(), 60);
    EXPECT_EQ(text->lineCount(), 1);

    text->setWrapMode(QTextOption::WordWrap);
    text->setMaximumLineCount(2);
    EXPECT_EQ(text->lineCount(), 2);
    EXPECT_TRUE(text->truncated());
    EXPECT_TRUE(text->textLayout().shownText().startsWith(QStringLiteral("A rather")));

    // Zero lifts the limit on lines; wrapping then makes room for the whole text although elision
    // is still on.
    text->setMaximumLineCount(0);
    EXPECT_FALSE(text->truncated());
    EXPECT_GT(text->lineCount(), 2);
}

TEST(DigitRunLayout, DigitRunsAreDrawnInTheDigitFamilyAtTheSurroundingWeight)
{
    DigitRunLayoutOptions options;
    options.font = QFont(QStringLiteral("DejaVu Sans Mono"), 14);
    options.font.setWeight(QFont::Bold);
    options.digitFontFamily = QStringLiteral("DejaVu Sans");
    DigitRunLayout layout;
    const QString text = QStringLiteral("Line ۲۴ and ۳");
    layout.layout(text, options);
    // "Line " takes positions 0 to 4, so ۲۴ starts at 5 with length 2; " and " fills 7 to 11, and
    // ۳ stands at 12.
    EXPECT_EQ(layout.digitRanges(), (QList<QPair<int, int>>{{5, 2}, {12, 1}}));
    const QTextLayout* tl = layout.textLayout();
    for (const QGlyphRun& run : tl->glyphRuns(5, 2)) {
        EXPECT_EQ(run.rawFont().familyName(), QStringLiteral("DejaVu Sans"));
        // The digit font takes its weight from the surrounding font, or digits would look thin in
        // bold text.
        EXPECT_EQ(run.rawFont().weight(), QFont::Bold);
    }
    for (const QGlyphRun& run : tl->glyphRuns(0, 4))
        EXPECT_EQ(run.rawFont().familyName(), QStringLiteral("DejaVu Sans Mono"));
}

TEST(DigitRunLayout, LinesAndNaturalSize)
{
    DigitRunLayoutOptions options;
    options.font = QFont(QStringLiteral("DejaVu Sans"), 12);
    DigitRunLayout layout;
    layout.layout(QStringLiteral("one\ntwo lines"), options);
    EXPECT_EQ(layout.lineCount(), 2);
    EXPECT_FALSE(layout.truncated());
    EXPECT_EQ(layout.size().width(), layout.naturalWidth());
    options.maximumLineCount = 1;
    // The same layout object is used again. No width is set, so the text counts as truncated
    // because its second line is dropped, not because it is too wide.
    layout.layout(QStringLiteral("one\ntwo lines"), options);
    EXPECT_EQ(layout.lineCount(), 1);
    EXPECT_TRUE(layout.truncated());
    layout.layout(QString(), DigitRunLayoutOptions{});
    EXPECT_EQ(layout.size().width(), 0);
    EXPECT_TRUE(layout.digitRanges().isEmpty());
}

TEST(DigitRunLayout, ElidedLinesStayApartAndWithinTheirWidth)
{
    // A long address is one word: it breaks where it must. Whatever the width, no line is
    // left laid over another (a line past the last one allowed was drawn at the top) and the
    // last one ends with the ellipsis.
    const QString text = QStringLiteral("Could not reach https://kivo.example.com (Connection refused).");
    for (const auto wrap : {QTextOption::WordWrap, QTextOption::WrapAtWordBoundaryOrAnywhere})
        for (const qreal width : {60.0, 90.0, 110.0, 140.0})
            for (const int lines : {2, 3}) {
                SCOPED_TRACE(testing::Message() << "wrap " << wrap << ", width " << width << ", lines " << lines);
                DigitRunLayoutOptions options;
                options.font = QFont(QStringLiteral("DejaVu Sans"), 11);
                options.wrapMode = wrap;
                options.maximumLineCount = lines;
                options.elide = Qt::ElideRight;
                options.width = width;
                DigitRunLayout layout;
                layout.layout(text, options);
                ASSERT_TRUE(layout.truncated());
                EXPECT_TRUE(layout.shownText().endsWith(QChar(0x2026))) << layout.shownText().toStdString();
                const QTextLayout* tl = layout.textLayout();
                // The inner QTextLayout must hold no line beyond those counted, since a leftover
                // one would still be drawn.
                EXPECT_EQ(tl->lineCount(), layout.lineCount());
                EXPECT_LE(layout.lineCount(), lines);
                for (int i = 0; i < tl->lineCount(); ++i) {
                    EXPECT_LE(tl->lineAt(i).naturalTextWidth(), width + 0.5) << "line " << i;
                    if (i > 0)
                        EXPECT_GT(tl->lineAt(i).y(), tl->lineAt(i - 1).y()) << "line " << i;
                }
            }
}

TEST(DigitRunLayout, TextTakesItsNaturalSideUnlessASideIsGiven)
{
    struct Case {
        QString text;
        Qt::Alignment alignment;
        Qt::LayoutDirection naturalSide;
        bool atLeftEdge;
    };
    const auto own = Qt::LayoutDirectionAuto;
    const Case cases[] = {
        {QStringLiteral("دیروز"), {}, own, false},
        {QStringLiteral("دیروز"), Qt::AlignLeft, own, true},
        {QStringLiteral("Yesterday"), {}, own, true},
        {QStringLiteral("Yesterday"), Qt::AlignRight, own, false},
        // In a Persian interface a Latin label starts on the right like every other row.
        {QStringLiteral("Line 1"), {}, Qt::RightToLeft, false},
        {QStringLiteral("دیروز"), {}, Qt::LeftToRight, true},
        {QStringLiteral("Line 1"), Qt::AlignLeft, Qt::RightToLeft, true},
    };
    for (const Case& c : cases) {
        DigitRunLayoutOptions options;
        options.font = QFont(QStringLiteral("DejaVu Sans"), 12);
        options.width = 300;
        options.alignment = c.alignment;
        options.naturalSide = c.naturalSide;
        DigitRunLayout layout;
        layout.layout(c.text, options);
        // The natural rect covers just the text, so its x tells the side; the line's own rect
        // spans the full 300.
        const qreal x = layout.textLayout()->lineAt(0).naturalTextRect().x();
        EXPECT_EQ(x < 1, c.atLeftEdge) << c.text.toStdString() << " x=" << x;
    }
}

TEST_F(KivoTextTest, DigitFamilyFollowsTheThemeUnlessSetOnTheView)
{
    auto object = create(R"(Item {
        property alias shared: shared
        property alias own: own
        KivoText { id: shared; text: "1" }
        KivoText { id: own; text: "2"; digitFontFamily: "DejaVu Sans" }
        function setTheme(family) { L10n.digitFontFamily = family }
    })");
    ASSERT_TRUE(object);
    auto* shared = qvariant_cast<KivoTextItem*>(object->property("shared"));
    auto* own = qvariant_cast<KivoTextItem*>(object->property("own"));
    ASSERT_TRUE(shared && own);
    EXPECT_EQ(shared->digitFontFamily(), QStringLiteral("Vazirmatn"));
    // A QML function with an untyped parameter takes a QVariant, so the argument has to be passed
    // as one for the call to be found.
    QMetaObject::invokeMethod(object.get(), "setTheme", Q_ARG(QVariant, QStringLiteral("Inter")));
    EXPECT_EQ(shared->digitFontFamily(), QStringLiteral("Inter"));
    EXPECT_EQ(own->digitFontFamily(), QStringLiteral("DejaVu Sans"));
    // Sets the family from C++ this time, which also undoes the change for later tests: DigitFont
    // is a single shared instance and would keep Inter.
    DigitFont::instance()->setFamily(QStringLiteral("Vazirmatn"));
    EXPECT_EQ(shared->digitFontFamily(), QStringLiteral("Vazirmatn"));
}

TEST_F(KivoTextTest, SingletonAndDayHeader)
{
    LocaleGuard guard(AppLanguage::fa, DigitsMode::all);
    // Durations are given in seconds here, so 90 reads 1:30, while the C++ functions take
    // std::chrono values. Months of a JavaScript Date count from 0: month 2 is March, and 20 March
    // 2024 is the first day of 1403.
    auto object = create(R"(Item {
        property string calls: L10n.tr("Calls")
        property string duration: L10n.formatDuration(90)
        property string words: L10n.formatDurationWords(3660)
        property bool rtl: L10n.rightToLeft
        property int jalaliYear: L10n.jalali(new Date(2024, 2, 20, 12, 0)).year
        property string latin: L10n.toLatinDigits("۰۹۱۲")
        DayHeader { objectName: "header"; label: "Yesterday" }
    })");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->property("calls").toString(), QStringLiteral("تماس\u200cها"));
    EXPECT_EQ(object->property("duration").toString(), QStringLiteral("۱:۳۰"));
    EXPECT_EQ(object->property("words").toString(), QStringLiteral("۱ ساعت و ۱ دقیقه"));
    EXPECT_TRUE(object->property("rtl").toBool());
    EXPECT_EQ(object->property("jalaliYear").toInt(), 1403);
    EXPECT_EQ(object->property("latin").toString(), QStringLiteral("0912"));
    auto* header = object->findChild<QObject*>(QStringLiteral("header"));
    ASSERT_TRUE(header);
    // DayHeader is given an English label and the KivoText inside it shows the translation, so the
    // test looks that item up by its type.
    auto* label = header->findChild<KivoTextItem*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->displayText(), QStringLiteral("دیروز"));
}

} // namespace
