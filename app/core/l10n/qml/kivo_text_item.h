#pragma once
// The app's text view (QML: KivoText). It is given English, shows tr of it, and draws the runs
// of Persian digits in their own font family at the surrounding size and weight. The text is
// always plain: names, numbers and messages from the server are never read as markup. Text from
// outside (a colleague's, a device's or a phone code's name) is given with `verbatim` set and
// shown as it is: a name that happens to equal one of our sentences, or to match one of their
// patterns, must not turn into that sentence, nor have its digits changed.
#include "digit_run_layout.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::l10n {

class KivoTextItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(KivoTextBase)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY displayTextChanged)
    Q_PROPERTY(bool verbatim READ verbatim WRITE setVerbatim NOTIFY verbatimChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The family of Persian digit runs; follows L10n.digitFontFamily until set here.
    Q_PROPERTY(QString digitFontFamily READ digitFontFamily WRITE setDigitFontFamily RESET resetDigitFontFamily
            NOTIFY digitFontFamilyChanged)
    // Values of QtQuick's Text: Text.AlignLeft/AlignRight/AlignHCenter/AlignJustify (0: natural side),
    // Text.NoWrap/WordWrap/WrapAnywhere/Wrap, Text.ElideNone/ElideLeft/ElideMiddle/ElideRight.
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY layoutChanged)
    Q_PROPERTY(int wrapMode READ wrapMode WRITE setWrapMode NOTIFY layoutChanged)
    Q_PROPERTY(int elide READ elide WRITE setElide NOTIFY layoutChanged)
    Q_PROPERTY(int maximumLineCount READ maximumLineCount WRITE setMaximumLineCount NOTIFY layoutChanged)
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY layoutChanged)
    // Qt.LeftToRight, Qt.RightToLeft or Qt.LayoutDirectionAuto (from the shown text).
    Q_PROPERTY(int textDirection READ textDirection WRITE setTextDirection NOTIFY layoutChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY laidOut)
    Q_PROPERTY(bool truncated READ truncated NOTIFY laidOut)
    Q_PROPERTY(bool hasDigitRuns READ hasDigitRuns NOTIFY laidOut)

public:
    explicit KivoTextItem(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QString displayText() const { return m_display; }
    bool verbatim() const { return m_verbatim; }
    void setVerbatim(bool verbatim);
    QFont font() const { return m_options.font; }
    void setFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QString digitFontFamily() const { return m_options.digitFontFamily; }
    void setDigitFontFamily(const QString& family);
    void resetDigitFontFamily();
    int horizontalAlignment() const { return int(m_options.alignment); }
    void setHorizontalAlignment(int alignment);
    int wrapMode() const { return int(m_options.wrapMode); }
    void setWrapMode(int mode);
    int elide() const { return int(m_options.elide); }
    void setElide(int mode);
    int maximumLineCount() const { return m_options.maximumLineCount; }
    void setMaximumLineCount(int lines);
    qreal lineHeight() const { return m_options.lineHeight; }
    void setLineHeight(qreal factor);
    int textDirection() const { return int(m_options.direction); }
    void setTextDirection(int direction);

    int lineCount() const { return m_layout.lineCount(); }
    bool truncated() const { return m_layout.truncated(); }
    bool hasDigitRuns() const { return !m_layout.digitRanges().isEmpty(); }
    const DigitRunLayout& textLayout() const { return m_layout; }

    void paint(QPainter* painter) override;

signals:
    void textChanged();
    void displayTextChanged();
    void verbatimChanged();
    void fontChanged();
    void colorChanged();
    void digitFontFamilyChanged();
    void layoutChanged();
    void laidOut();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;

private:
    void retranslate();
    void relayout();
    void useDigitFamily(const QString& family);

    QString m_text;
    QString m_display;
    QColor m_color = Qt::black;
    DigitRunLayoutOptions m_options;
    DigitRunLayout m_layout;
    bool m_laying = false;
    bool m_verbatim = false;
    bool m_ownDigitFamily = false;
};

} // namespace kivo::l10n
