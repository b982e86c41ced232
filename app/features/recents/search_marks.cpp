#include "search_marks.h"

#include "transcript_rules.h"

#include <QSyntaxHighlighter>
#include <QTextDocument>

namespace kivo::recents {

class MarkHighlighter : public QSyntaxHighlighter {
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
        QColor background = color;
        background.setAlphaF(0.3f);
        mark.setBackground(background);
        mark.setFontWeight(QFont::DemiBold);
        qsizetype at = 0;
        for (const MarkRun& run : markRuns(text, query)) {
            if (run.match)
                setFormat(int(at), int(run.text.size()), mark);
            at += run.text.size();
        }
    }
};

SearchMarks::SearchMarks(QObject* parent)
    : QObject(parent)
{
}

SearchMarks::~SearchMarks() = default;

void SearchMarks::setDocument(QQuickTextDocument* document)
{
    if (document == m_document)
        return;
    m_document = document;
    delete m_highlighter;
    if (m_document && m_document->textDocument())
        m_highlighter = new MarkHighlighter(m_document->textDocument());
    apply();
    Q_EMIT changed();
}

void SearchMarks::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    apply();
    Q_EMIT changed();
}

void SearchMarks::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    apply();
    Q_EMIT changed();
}

void SearchMarks::apply()
{
    if (!m_highlighter)
        return;
    m_highlighter->query = m_query;
    m_highlighter->color = m_color;
    m_highlighter->rehighlight();
}

} // namespace kivo::recents
