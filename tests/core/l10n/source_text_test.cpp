// Checks over the whole source tree for the text the interface shows: every QML text element
// shows plain text (a name from the server must never be read as markup or fetch an image),
// and every English literal handed to the translation has a Persian row.
#include "core/l10n/translation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace kivo::l10n;

namespace {

const QString sourceDir = QStringLiteral(KIVO_SOURCE_DIR);

struct Source {
    QString path; // relative to the source folder
    QString text; // with its comments blanked out
};

// Comments are blanked to spaces (so offsets and line numbers hold): examples in them are no code.
QString withoutComments(const QString& code)
{
    QString out = code;
    qsizetype i = 0;
    while (i < out.size()) {
        const QChar c = out[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < out.size() && out[i] != c && out[i] != u'\n'; ++i) {
                if (out[i] == u'\\')
                    ++i;
            }
            ++i;
        } else if (c == u'/' && i + 1 < out.size() && out[i + 1] == u'/') {
            for (; i < out.size() && out[i] != u'\n'; ++i)
                out[i] = u' ';
        } else if (c == u'/' && i + 1 < out.size() && out[i + 1] == u'*') {
            for (; i + 1 < out.size() && !(out[i] == u'*' && out[i + 1] == u'/'); ++i) {
                if (out[i] != u'\n')
                    out[i] = u' ';
            }
            if (i + 1 < out.size())
                out[i] = out[i + 1] = u' ';
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

QList<Source> sources(const QStringList& folders, const QStringList& patterns)
{
    QList<Source> found;
    for (const QString& folder : folders) {
        QDirIterator it(sourceDir + u'/' + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            found.append({QDir(sourceDir).relativeFilePath(f.fileName()), withoutComments(QString::fromUtf8(f.readAll()))});
        }
    }
    return found;
}

int lineOf(const QString& text, qsizetype offset) { return int(text.left(offset).count(u'\n')) + 1; }

// The offset of the bracket that closes the one at `open` (strings skipped), or -1.
qsizetype closing(const QString& text, qsizetype open)
{
    const QChar in = text[open];
    const QChar out = in == u'{' ? u'}' : u')';
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < text.size() && text[i] != c && text[i] != u'\n'; ++i) {
                if (text[i] == u'\\')
                    ++i;
            }
        } else if (c == in) {
            ++depth;
        } else if (c == out && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The part of an object's body outside its child objects: its own property settings.
QString ownSettings(const QString& body)
{
    QString own;
    int depth = 0;
    for (const QChar c : body) {
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
        else if (depth == 0)
            own += c;
    }
    return own;
}

// Qt Quick's text elements read markup unless told not to; our own KivoText is always plain.
// Our own translated texts that need markup would be listed here ("path:line"), with why; there
// are none.
const QSet<QString> richTextAllowed = {};

struct TextElement {
    int line;
    QString type;
    bool plain;
};

QList<TextElement> textElements(const QString& qml)
{
    static const QRegularExpression element(QStringLiteral(R"re((?<![\w.])(?:\w+\.)?(Text|Label|TextEdit|TextArea)\s*\{)re"));
    static const QRegularExpression plain(QStringLiteral(R"re(\btextFormat\s*:\s*(?:Text|TextEdit)\.PlainText\b)re"));
    QList<TextElement> found;
    for (auto it = element.globalMatch(qml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype open = m.capturedEnd() - 1;
        const qsizetype close = closing(qml, open);
        const QString own = close > open ? ownSettings(qml.mid(open + 1, close - open - 1)) : QString();
        found.append({lineOf(qml, open), m.captured(1), plain.match(own).hasMatch()});
    }
    return found;
}

TEST(SourceText, EveryQmlTextElementIsPlain)
{
    const QList<Source> files = sources({QStringLiteral("app"), QStringLiteral("tools")}, {QStringLiteral("*.qml")});
    ASSERT_GT(files.size(), 50) << "the QML sources were not found under " << sourceDir.toStdString();
    int elements = 0;
    for (const Source& f : files) {
        for (const TextElement& e : textElements(f.text)) {
            ++elements;
            const QString where = f.path + u':' + QString::number(e.line);
            EXPECT_TRUE(e.plain || richTextAllowed.contains(where))
                << where.toStdString() << ": " << e.type.toStdString() << " without textFormat: Text.PlainText";
        }
    }
    EXPECT_GT(elements, 0);
}

TEST(SourceText, ElementScanSeesNestedAndOneLineForms)
{
    const QList<TextElement> found = textElements(withoutComments(QStringLiteral(
        "Item {\n"
        "  // Text { text: \"a comment\" }\n"
        "  Text { text: name; Rectangle { property int textFormat: 0 } }\n"
        "  contentItem: T.Label { textFormat: Text.PlainText; text: \"{\" }\n"
        "}\n")));
    // The commented one is no element; a child's property is not the element's own.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_FALSE(found[0].plain);
    EXPECT_EQ(found[1].type, "Label");
    EXPECT_TRUE(found[1].plain);
}

// The English literals the sources hand to the translation: L10n.tr("…") and the kit's overlays
// (KivoKit.showChoice and the like, which translate their texts) in QML, tr(…) in C++, the call
// engine's notices (translated where they are shown), and the literal texts of QML views
// (KivoText translates what it is given).
QStringList visibleLiterals(const Source& f)
{
    static const QRegularExpression sink(QStringLiteral(R"re((?<![\w.:])(?:L10n\.tr|KivoKit\.(?:showToast|confirmAction|showChoice|showRowMenu)|l10n::tr|tr|notice)\()re"));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)"|'((?:[^'\\\n]|\\.)*)')re"));
    static const QRegularExpression qmlText(QStringLiteral(R"re((?<![\w.])(?:text|title|label|message|subtitle)\s*:\s*"((?:[^"\\\n]|\\.)*)")re"));
    QStringList found;
    for (auto it = sink.globalMatch(f.text); it.hasNext();) {
        const qsizetype open = it.next().capturedEnd() - 1;
        const qsizetype close = closing(f.text, open);
        if (close < 0)
            continue;
        for (auto lit = literal.globalMatch(f.text.mid(open, close - open)); lit.hasNext();) {
            const QRegularExpressionMatch m = lit.next();
            found << (m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2));
        }
    }
    if (f.path.endsWith(QLatin1String(".qml"))) {
        for (auto it = qmlText.globalMatch(f.text); it.hasNext();)
            found << it.next().captured(1);
    }
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{2}"));
    QStringList visible;
    for (QString& s : found) {
        s.replace(QLatin1String("\\'"), QLatin1String("'")).replace(QLatin1String("\\\""), QLatin1String("\""));
        // Engine log lines and the like are no interface text.
        if (words.match(s).hasMatch() && !s.contains(QLatin1String("%1")))
            visible << s;
    }
    return visible;
}

// Literals that are no English sentence: key names and the like.
const QSet<QString> untranslated = {
    QStringLiteral("Ctrl+K"),
};

TEST(SourceText, EveryVisibleLiteralHasAPersianRow)
{
    const QList<Source> files = sources({QStringLiteral("app")}, {QStringLiteral("*.qml"), QStringLiteral("*.cpp"), QStringLiteral("*.h")});
    ASSERT_GT(files.size(), 100) << "the sources were not found under " << sourceDir.toStdString();
    int literals = 0;
    for (const Source& f : files) {
        for (const QString& english : visibleLiterals(f)) {
            ++literals;
            if (untranslated.contains(english))
                continue;
            EXPECT_NE(translate(english, AppLanguage::fa), english)
                << f.path.toStdString() << ": \"" << english.toStdString() << "\" has no Persian row";
        }
    }
    EXPECT_GT(literals, 100);
}

TEST(SourceText, LiteralScanFindsEachForm)
{
    const QStringList found = visibleLiterals({QStringLiteral("x.cpp"),
        withoutComments(QStringLiteral(
            "return tr(\"Mute\");\n"
            "// tr(\"In a comment\")\n"
            "Q_EMIT notice(held ? QStringLiteral(\"Hold failed\") : QStringLiteral(\"Resume failed\"));\n"
            "log(QStringLiteral(\"Transfer to %1 failed\"));\n"
            "l10n::tr(QStringLiteral(\"Ext. \") + n);\n"))});
    EXPECT_EQ(found, (QStringList{"Mute", "Hold failed", "Resume failed", "Ext. "}));
    const QStringList qml = visibleLiterals({QStringLiteral("x.qml"),
        QStringLiteral("KivoText { text: \"Keypad\" }\nText { text: L10n.tr('Recents') }\n"
                       "onClicked: KivoKit.showChoice(this, model.choices, \"Call from\")\n")});
    EXPECT_EQ(qml, (QStringList{"Recents", "Call from", "Keypad"}));
}

} // namespace
