#include "search_marks.h"

#include "transcript_rules.h"

#include <QTextDocument>

namespace kivo::recents {

class SearchMarks::Highlighter : public QSyntaxHighlighter {
public:
    Highlighter(QTextDocument* document, const SearchMarks* marks)
        : QSyntaxHighlighter(document)
        , m_marks(marks)
    {
    }

protected:
    void highlightBlock(const QString& text) override
    {
        QTextCharFormat mark;
        mark.setFontWeight(QFont::DemiBold);
        mark.setBackground(m_marks->color());
        int at = 0;
        for (const MarkRun& run : markRuns(text, m_marks->query())) {
            if (run.match)
                setFormat(at, int(run.text.size()), mark);
            at += int(run.text.size());
        }
    }

private:
    const SearchMarks* m_marks;
};

SearchMarks::SearchMarks(QObject* parent)
    : QObject(parent)
{
}

SearchMarks::~SearchMarks() { delete m_highlighter; }

void SearchMarks::setDocument(QQuickTextDocument* document)
{
    if (document == m_document)
        return;
    delete m_highlighter;
    m_document = document;
    if (document && document->textDocument())
        m_highlighter = new Highlighter(document->textDocument(), this);
    Q_EMIT changed();
}

void SearchMarks::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    again();
    Q_EMIT changed();
}

void SearchMarks::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    again();
    Q_EMIT changed();
}

void SearchMarks::again()
{
    if (m_highlighter)
        m_highlighter->rehighlight();
}

} // namespace kivo::recents
