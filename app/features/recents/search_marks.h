#pragma once
// The transcript search's marks: a tint behind each match, found as the transcript search
// finds lines (markRuns).
#include "core/widgets/text_marks.h"

namespace kivo::recents {

class SearchMarks : public widgets::TextMarks {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SearchMarks(QObject* parent = nullptr);
    QList<Span> matches(const QString& text, const QString& query) const override;
};

} // namespace kivo::recents
