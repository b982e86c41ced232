/*
 * Turns the matching runs of markRuns into tinted spans; the query must arrive already folded, as
 * it is not folded here.
 */
#include "search_marks.h"

#include "transcript_rules.h"

namespace kivo::recents {

SearchMarks::SearchMarks(QObject* parent)
    : TextMarks(Look::tinted, parent)
{
}

QList<widgets::TextMarks::Span> SearchMarks::matches(const QString& text, const QString& query) const
{
    return widgets::spansOfRuns(markRuns(text, query), [](const MarkRun& run) { return run.match; });
}

} // namespace kivo::recents
