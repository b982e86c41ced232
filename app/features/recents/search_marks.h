#pragma once
// Marks the matches of a search in a read-only plain-text TextEdit, over its own text: the
// text itself stays plain (never parsed as markup), and the marks only colour its letters.
//
//   TextEdit { id: body; textFormat: TextEdit.PlainText; readOnly: true; text: line.text }
//   SearchMarks { document: body.textDocument; query: model.foldedQuery; color: KivoTheme.primary }
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

namespace kivo::recents {

class MarkHighlighter;

class SearchMarks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY changed)
    // Already folded as the search compares (trimmed, lower case).
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
public:
    explicit SearchMarks(QObject* parent = nullptr);
    ~SearchMarks() override;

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
    QPointer<MarkHighlighter> m_highlighter;
};

} // namespace kivo::recents
