/*
 * Restyles the parts of a text document that markedRuns reports as matching the query. ChatMarks
 * holds the document, query and colour; a setter that sees a real change goes through apply, which
 * copies the values to the highlighter and has it run over the document again.
 */
#include "chat_marks.h"

#include "chat_search.h"

#include <QSyntaxHighlighter>
#include <QTextDocument>

namespace kivo::inbox {

class ChatMarkHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;
    QString query;
    QColor color;

protected:
    void highlightBlock(const QString& text) override
    {
        if (query.isEmpty())
            return;
        QTextCharFormat mark;
        mark.setForeground(color);
        mark.setFontWeight(QFont::DemiBold);
        // Runs carry no position, so each start is the sum of the lengths before it, and unmarked
        // runs must advance it too: after runs of 3 and 2 letters the next starts at 5.
        qsizetype at = 0;
        for (const TextRun& run : markedRuns(text, query)) {
            if (run.marked)
                setFormat(int(at), int(run.text.size()), mark);
            at += run.text.size();
        }
    }
};

ChatMarks::ChatMarks(QObject* parent)
    : QObject(parent)
{
}

ChatMarks::~ChatMarks() = default;

void ChatMarks::setDocument(QQuickTextDocument* document)
{
    if (document == m_document)
        return;
    m_document = document;
    // The highlighter belongs to the old text document and may have gone with it; the QPointer is
    // then null and the delete does nothing.
    delete m_highlighter;
    if (m_document && m_document->textDocument())
        m_highlighter = new ChatMarkHighlighter(m_document->textDocument());
    apply();
    Q_EMIT changed();
}

void ChatMarks::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    apply();
    Q_EMIT changed();
}

void ChatMarks::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    apply();
    Q_EMIT changed();
}

void ChatMarks::apply()
{
    if (!m_highlighter)
        return;
    m_highlighter->query = m_query;
    m_highlighter->color = m_color;
    m_highlighter->rehighlight();
}

} // namespace kivo::inbox
