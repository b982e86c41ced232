#pragma once
// ToastMark: the mark of a done, error or warning toast: a ring that closes, then a check
// or an exclamation, drawn up to `progress`.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class ToastMark : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    // A check mark, else an exclamation.
    Q_PROPERTY(bool check READ check WRITE setCheck NOTIFY changed)
public:
    explicit ToastMark(QQuickItem* parent = nullptr);
    qreal progress() const { return m_progress; }
    void setProgress(qreal p);
    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    bool check() const { return m_check; }
    void setCheck(bool on);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    qreal m_progress = 0;
    QColor m_color = Qt::black;
    bool m_check = true;
};

} // namespace kivo::widgets
