#pragma once
// Marks the matches of a search in a read-only plain-text TextEdit, over its own text: the
// text itself stays plain (never parsed as markup), and the marks only colour its letters.
// Each search that shows marks says what matches by its own rule (`matches`); the marking is
// shared.
//
//   TextEdit { id: body; textFormat: TextEdit.PlainText; readOnly: true; text: line.text }
//   SearchMarks { document: body.textDocument; query: model.foldedQuery; color: KivoTheme.primary }
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class TextMarkHighlighter;

class TextMarks : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
public:
    // How a match stands out: a tint behind its letters, or its letters in the colour.
    enum class Look { tinted, coloured };
    struct Span {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    ~TextMarks() override;

    QQuickTextDocument* document() const { return m_document; }
    void setDocument(QQuickTextDocument* document);
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The matches of `query` (not empty) in one paragraph of the text.
    virtual QList<Span> matches(const QString& text, const QString& query) const = 0;

Q_SIGNALS:
    void changed();

protected:
    TextMarks(Look look, QObject* parent);

private:
    void apply();

    Look m_look;
    QPointer<QQuickTextDocument> m_document;
    QString m_query;
    QColor m_color;
    QPointer<TextMarkHighlighter> m_highlighter;
};

// The spans of the runs that `marked` picks, for rules that cut a text into runs (each with its
// `text`) that follow each other.
template <typename Run, typename Pick>
QList<TextMarks::Span> spansOfRuns(const QList<Run>& runs, Pick marked)
{
    QList<TextMarks::Span> spans;
    qsizetype at = 0;
    for (const Run& run : runs) {
        if (marked(run))
            spans.append({at, run.text.size()});
        at += run.text.size();
    }
    return spans;
}

} // namespace kivo::widgets
