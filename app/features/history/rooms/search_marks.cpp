/*
 * Two kinds of text mark that differ only in how they find their spans: one keeps the matching
 * runs of markRuns, the other tests for a prefix.
 */
#include "search_marks.h"

#include "transcript_rules.h"

namespace kivo::history {

SearchMarks::SearchMarks(QObject* parent)
    : TextMarks(Look::tinted, parent)
{
}

QList<widgets::TextMarks::Span> SearchMarks::matches(const QString& text, const QString& query) const
{
    // `query` has to come folded already, as searchFold gives it: markRuns folds only the text.
    return widgets::spansOfRuns(markRuns(text, query), [](const MarkRun& run) { return run.match; });
}

LeadMark::LeadMark(QObject* parent)
    : TextMarks(Look::coloured, parent)
{
}

QList<widgets::TextMarks::Span> LeadMark::matches(const QString& text, const QString& query) const
{
    if (!text.startsWith(query))
        return {};
    return {{0, query.size()}};
}

} // namespace kivo::history
