#pragma once
// Marks every match of a search in a read-only plain-text TextEdit: semi-bold on a tint, the
// text itself untouched (it is never read as markup).
//
//   TextEdit { id: edit; textFormat: TextEdit.PlainText; readOnly: true; text: line.text }
//   SearchMarks { document: edit.textDocument; query: "an"; color: tint }
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QSyntaxHighlighter>
#include <QtQml/qqmlregistration.h>

namespace kivo::recents {

class SearchMarks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed) // trimmed, lower case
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
    class Highlighter;
    void again();

    QPointer<QQuickTextDocument> m_document;
    QPointer<Highlighter> m_highlighter;
    QString m_query;
    QColor m_color;
};

} // namespace kivo::recents
