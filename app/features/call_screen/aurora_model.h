#pragma once
// The colours of a ringing call's animated background, for its shader and for the painted
// blobs that stand in for the shader until it has loaded or when it cannot be.
#include "backdrop_rules.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>

namespace kivo::call_screen {

class AuroraModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QVector3D second READ second NOTIFY changed)
    Q_PROPERTY(QVector3D first READ first NOTIFY changed)
    Q_PROPERTY(QVector3D turned READ turned NOTIFY changed)
    Q_PROPERTY(QVariantList blobs READ blobs NOTIFY changed)
public:
    using QObject::QObject;

    QString name() const { return m_name; }
    void setName(const QString& name);
    QVector3D second() const { return colour(0); }
    QVector3D first() const { return colour(1); }
    QVector3D turned() const { return colour(2); }
    // Each blob's colour, alpha and radius fraction.
    QVariantList blobs() const;
    // Where blob `index` stands at `seconds` in a w × h area: {x, y, radius} in pixels.
    Q_INVOKABLE QVariantMap place(int index, double seconds, double w, double h) const;

Q_SIGNALS:
    void changed();

private:
    QVector3D colour(int i) const;

    QString m_name;
    QList<QColor> m_shader;
    QList<Blob> m_blobs;
};

} // namespace kivo::call_screen
