#pragma once
// The drawn text of the dial pad's number field. A text input cannot style runs of its text,
// so the field draws the number itself: in groups with a gap after a group's last digit, with
// Persian digits when the keypad shows them, always left to right and centred. Positions stay
// those of the text: the gaps and the digits exist only on screen.
#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::calls {

class DialFieldText : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY layoutChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY layoutChanged)
    // Persian digits, drawn in `digitFamily`.
    Q_PROPERTY(bool persian READ persian WRITE setPersian NOTIFY layoutChanged)
    Q_PROPERTY(QString digitFamily READ digitFamily WRITE setDigitFamily NOTIFY layoutChanged)
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor selectionColor MEMBER m_selectionColor WRITE setSelectionColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cursorColor MEMBER m_cursorColor WRITE setCursorColor NOTIFY appearanceChanged)
    Q_PROPERTY(int selectionStart MEMBER m_selStart WRITE setSelectionStart NOTIFY appearanceChanged)
    Q_PROPERTY(int selectionEnd MEMBER m_selEnd WRITE setSelectionEnd NOTIFY appearanceChanged)
    Q_PROPERTY(bool cursorVisible MEMBER m_cursorVisible WRITE setCursorVisible NOTIFY appearanceChanged)
    // The drawn width of the text at the current font, gaps included.
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY layoutChanged)
public:
    explicit DialFieldText(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& t);
    QFont font() const { return m_font; }
    void setFont(const QFont& f);
    bool persian() const { return m_persian; }
    void setPersian(bool on);
    QString digitFamily() const { return m_digitFamily; }
    void setDigitFamily(const QString& family);
    void setColor(const QColor& c);
    void setSelectionColor(const QColor& c);
    void setCursorColor(const QColor& c);
    void setSelectionStart(int v);
    void setSelectionEnd(int v);
    void setCursorVisible(bool on);
    qreal contentWidth() const;

    // The text position nearest to x (item coordinates).
    Q_INVOKABLE int positionAt(qreal x) const;
    // Where the cursor stands before position `index` (item coordinates).
    Q_INVOKABLE qreal cursorX(int index) const;
    // The font size that fits the text into `available`: 40 unless it is too wide, then
    // smaller, never under 20.
    Q_INVOKABLE qreal fittedSize(qreal available) const;

    void paint(QPainter* painter) override;

    static constexpr qreal baseSize = 40;
    static constexpr qreal gapShare = 0.32;

Q_SIGNALS:
    void layoutChanged();
    void appearanceChanged();

private:
    struct Run {
        int start = 0;
        QString text;
        qreal x = 0; // from the left edge of the content
    };
    QFont drawnFont(qreal size) const;
    QString shownText() const;
    QList<Run> runs(const QFont& font) const;
    qreal left() const;

    QString m_text;
    QFont m_font;
    bool m_persian = false;
    QString m_digitFamily;
    QColor m_color = Qt::black;
    QColor m_selectionColor = QColor(0, 122, 255, 80);
    QColor m_cursorColor = QColor(0xFF34C759);
    int m_selStart = 0;
    int m_selEnd = 0;
    bool m_cursorVisible = false;
};

} // namespace kivo::calls
