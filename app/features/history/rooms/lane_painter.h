#pragma once
// One voice's lane of the room story, painted from its geometry: the presence track and dots,
// the join and leave marks, the turns and the playhead.
#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::history {

class LanePainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Each turn as {start, end} in milliseconds from the start of the part.
    Q_PROPERTY(QVariantList turns MEMBER m_turns NOTIFY changed)
    // The presence window in milliseconds, or -1 for none (the whole part).
    Q_PROPERTY(double joined MEMBER m_joined NOTIFY changed)
    // "left" would clash with the item's own anchor line.
    Q_PROPERTY(double leftAt MEMBER m_left NOTIFY changed)
    Q_PROPERTY(double total MEMBER m_total NOTIFY changed)
    Q_PROPERTY(double position MEMBER m_position NOTIFY changed) // -1: none
    Q_PROPERTY(QColor markColor MEMBER m_markColor NOTIFY changed)
    Q_PROPERTY(QColor turnColor MEMBER m_turnColor NOTIFY changed)
    Q_PROPERTY(QColor trackColor MEMBER m_trackColor NOTIFY changed)
    Q_PROPERTY(QColor playheadColor MEMBER m_playheadColor NOTIFY changed)
    Q_PROPERTY(bool rightToLeft MEMBER m_rightToLeft NOTIFY changed)
public:
    explicit LanePainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    // The time (ms) under a pointer at x, for taps and drags.
    Q_INVOKABLE double timeAt(double x) const;

Q_SIGNALS:
    void changed();

private:
    QVariantList m_turns;
    double m_joined = -1, m_left = -1, m_total = 0, m_position = -1;
    QColor m_markColor, m_turnColor, m_trackColor, m_playheadColor;
    bool m_rightToLeft = false;
};

} // namespace kivo::history
