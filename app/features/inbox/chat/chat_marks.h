#pragma once
// A chat search's marks: the letters of each match turn semi-bold in the given colour, with
// Arabic and Persian yeh and kaf matching each other as the search folds them.
//
//   TextEdit { id: body; textFormat: TextEdit.PlainText; readOnly: true; text: model.body }
//   ChatMarks { document: body.textDocument; query: search.query; color: KivoTheme.onSurface }
#include "core/widgets/text_marks.h"

namespace kivo::inbox {

class ChatMarks : public widgets::TextMarks {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ChatMarks(QObject* parent = nullptr);
    QList<Span> matches(const QString& text, const QString& query) const override;
};

} // namespace kivo::inbox
