/*
 * A Qt Quick item whose inputs are plain members exposed to QML. The properties share one notify
 * signal, which the constructor ties to update(), so a new value leads to a paint() that reads the
 * members afresh.
 */
#pragma once
// The recording player's loudness lanes (wave_lanes.h says where each bar goes).
#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::recording {

class LanesPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList upperBars MEMBER m_upper NOTIFY changed)
    Q_PROPERTY(QVariantList lowerBars MEMBER m_lower NOTIFY changed) // empty: one lane
    Q_PROPERTY(bool realBars MEMBER m_real NOTIFY changed)
    Q_PROPERTY(double fraction MEMBER m_fraction NOTIFY changed)
    Q_PROPERTY(QString chosen MEMBER m_chosen NOTIFY changed)
    Q_PROPERTY(QColor upperColor MEMBER m_upperColor NOTIFY changed)
    Q_PROPERTY(QColor lowerColor MEMBER m_lowerColor NOTIFY changed)
    Q_PROPERTY(QColor textColor MEMBER m_textColor NOTIFY changed)
    Q_PROPERTY(bool rightToLeft MEMBER m_rightToLeft NOTIFY changed)
public:
    explicit LanesPainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    // Emitted by the MEMBER properties' generated setters when a value differs. C++ code that
    // writes a member directly must emit it too, or the old picture stays.
    void changed();

private:
    QVariantList m_upper, m_lower;
    bool m_real = false;
    double m_fraction = 0;
    QString m_chosen;
    QColor m_upperColor, m_lowerColor, m_textColor;
    bool m_rightToLeft = false;
};

} // namespace kivo::recording
