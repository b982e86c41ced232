/*
 * Colours search matches through a syntax highlighter attached to the document. Each setter stores
 * its value and calls apply(), which copies the query and colour into the highlighter and reruns
 * it over the whole text. The highlighter then asks the owner's matches() for the spans of each
 * block, so subclasses decide only what matches.
 */
#include "text_marks.h"

#include <QSyntaxHighlighter>
#include <QTextDocument>

namespace kivo::widgets {

class TextMarkHighlighter : public QSyntaxHighlighter {
public:
    TextMarkHighlighter(const TextMarks* owner, TextMarks::Look look, QTextDocument* document)
        : QSyntaxHighlighter(document)
        , m_owner(owner)
        , m_look(look)
    {
    }
    QString query;
    QColor color;

protected:
    void highlightBlock(const QString& text) override
    {
        // The highlighter drops a block's earlier formats before each run, so returning here is
        // what removes the marks once the query is emptied. It also keeps the promise that
        // matches() never gets an empty query.
        if (query.isEmpty())
            return;
        QTextCharFormat mark;
        if (m_look == TextMarks::Look::tinted) {
            QColor background = color;
            background.setAlphaF(0.3f);
            mark.setBackground(background);
        } else {
            mark.setForeground(color);
        }
        mark.setFontWeight(QFont::DemiBold);
        // Spans count from the start of this block, not of the document.
        for (const TextMarks::Span& span : m_owner->matches(text, query))
            setFormat(int(span.start), int(span.length), mark);
    }

private:
    const TextMarks* m_owner;
    TextMarks::Look m_look;
};

TextMarks::TextMarks(Look look, QObject* parent)
    : QObject(parent)
    , m_look(look)
{
}

TextMarks::~TextMarks() = default;

void TextMarks::setDocument(QQuickTextDocument* document)
{
    if (document == m_document)
        return;
    m_document = document;
    // The old highlighter goes first, which also nulls the QPointer; with no new document, apply()
    // then has nothing to do. A new one is parented to the text document and can be deleted with
    // it, hence the QPointer.
    delete m_highlighter;
    if (m_document && m_document->textDocument())
        m_highlighter = new TextMarkHighlighter(this, m_look, m_document->textDocument());
    apply();
    Q_EMIT changed();
}

void TextMarks::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    apply();
    Q_EMIT changed();
}

void TextMarks::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    apply();
    Q_EMIT changed();
}

void TextMarks::apply()
{
    if (!m_highlighter)
        return;
    m_highlighter->query = m_query;
    m_highlighter->color = m_color;
    m_highlighter->rehighlight();
}

} // namespace kivo::widgets
