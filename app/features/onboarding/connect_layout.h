/*
 * Lets QML bind to the numbers connectGeometry computes: width and safeTop go in, and the other
 * properties are read from one stored result. They all share the changed signal, so a new width or
 * inset makes QML read each bound property again.
 */
#pragma once
// ConnectLayout: the connect screen's geometry at the width it is given (see connectGeometry).
#include "connect_rules.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivo::onboarding {

class ConnectLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(qreal safeTop READ safeTop WRITE setSafeTop NOTIFY changed)
    Q_PROPERTY(bool wide READ wide NOTIFY changed)
    Q_PROPERTY(qreal contentX READ contentX NOTIFY changed)
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY changed)
    Q_PROPERTY(qreal brandWidth READ brandWidth NOTIFY changed)
    Q_PROPERTY(qreal formColumnWidth READ formColumnWidth NOTIFY changed)
    Q_PROPERTY(qreal formWidth READ formWidth NOTIFY changed)
    Q_PROPERTY(qreal logoHeight READ logoHeight NOTIFY changed)
    Q_PROPERTY(qreal headlineSize READ headlineSize NOTIFY changed)
    Q_PROPERTY(qreal lineGap READ lineGap NOTIFY changed)
    Q_PROPERTY(qreal brandTopMargin READ brandTopMargin NOTIFY changed)
    Q_PROPERTY(qreal starSize READ starSize NOTIFY changed)
    Q_PROPERTY(qreal starOpacity READ starOpacity NOTIFY changed)
public:
    using QObject::QObject;

    qreal width() const { return m_width; }
    void setWidth(qreal w);
    qreal safeTop() const { return m_safeTop; }
    void setSafeTop(qreal t);
    bool wide() const { return m_g.wide; }
    qreal contentX() const { return m_g.contentX; }
    qreal contentWidth() const { return m_g.contentWidth; }
    qreal brandWidth() const { return m_g.brandWidth; }
    qreal formColumnWidth() const { return m_g.formColumnWidth; }
    qreal formWidth() const { return m_g.formWidth; }
    qreal logoHeight() const { return m_g.logoHeight; }
    qreal headlineSize() const { return m_g.headlineSize; }
    qreal lineGap() const { return m_g.lineGap; }
    qreal brandTopMargin() const { return m_g.brandTopMargin; }
    qreal starSize() const { return m_g.starSize; }
    qreal starOpacity() const { return m_g.starOpacity; }

    // See revealedContentY.
    Q_INVOKABLE qreal revealedContentY(qreal contentY, qreal viewHeight, qreal contentHeight, qreal top, qreal bottom,
                                       qreal margin) const
    {
        // The namespace must be spelled out: inside the class the bare name finds this method
        // first, which would then call itself without end.
        return onboarding::revealedContentY(contentY, viewHeight, contentHeight, top, bottom, margin);
    }

Q_SIGNALS:
    void changed();

private:
    // Reads both inputs from the members, so a setter stores its value before calling this.
    void update();
    qreal m_width = 0;
    qreal m_safeTop = 0;
    // Matches the initial width of 0, so the getters give the narrow layout before QML sets
    // anything: headlineSize, for example, is 26, the lower end of its range.
    ConnectGeometry m_g = connectGeometry(0);
};

} // namespace kivo::onboarding
