#pragma once
// Marks where a chat search's query occurs in a read-only plain-text TextEdit: the letters of
// each match turn semi-bold in the given colour. The text stays plain (never read as markup);
// Arabic and Persian yeh and kaf match each other as the search folds them.
//
//   TextEdit { id: body; textFormat: TextEdit.PlainText; readOnly: true; text: model.body }
//   ChatMarks { document: body.textDocument; query: search.query; color: KivoTheme.onSurface }
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

namespace kivo::inbox {

class ChatMarkHighlighter;

class ChatMarks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
public:
    explicit ChatMarks(QObject* parent = nullptr);
    ~ChatMarks() override;

    QQuickTextDocument* document() const { return m_document; }
    void setDocument(QQuickTextDocument* document);
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

Q_SIGNALS:
    void changed();

private:
    void apply();

    QPointer<QQuickTextDocument> m_document;
    QString m_query;
    QColor m_color;
    QPointer<ChatMarkHighlighter> m_highlighter;
};

} // namespace kivo::inbox
