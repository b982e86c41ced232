/*
 * Finds the letters to mark by taking the marked runs the chat search makes and turning them into
 * spans.
 */
#include "chat_marks.h"

#include "chat_search.h"

namespace kivo::inbox {

ChatMarks::ChatMarks(QObject* parent)
    : TextMarks(Look::coloured, parent)
{
}

QList<widgets::TextMarks::Span> ChatMarks::matches(const QString& text, const QString& query) const
{
    return widgets::spansOfRuns(markedRuns(text, query), [](const TextRun& run) { return run.marked; });
}

} // namespace kivo::inbox
