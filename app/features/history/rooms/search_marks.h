#pragma once
// The transcript search's marks: a tint behind each match, found as the transcript search
// finds lines (markRuns). And the semi-bold lead of an action item: who is to do it.
#include "core/widgets/text_marks.h"

namespace kivo::history {

class SearchMarks : public widgets::TextMarks {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SearchMarks(QObject* parent = nullptr);
    QList<Span> matches(const QString& text, const QString& query) const override;
};

// `query` is the lead the text starts with (an action item's "who"): set in semi-bold, in the
// mark's colour.
class LeadMark : public widgets::TextMarks {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LeadMark(QObject* parent = nullptr);
    QList<Span> matches(const QString& text, const QString& query) const override;
};

} // namespace kivo::history
