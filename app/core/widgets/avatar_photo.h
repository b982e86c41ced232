#pragma once
// AvatarPhoto: a person's photo, cut to a circle with a soft edge one device pixel wide. The
// picture comes from avatarPhotosProvider; while it loads, or when it cannot be had, nothing
// is drawn.
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class AvatarPhoto : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
public:
    explicit AvatarPhoto(QQuickItem* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& url);
    bool loaded() const { return !m_image.isNull(); }
    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void loadedChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void fetch();
    void setImage(const QImage& image);

    QUrl m_source;
    QImage m_image;
    quint64 m_generation = 0;
};

// Cuts an image to the avatar's circle: inset by one device pixel, fading out over the last.
QImage circleMasked(const QImage& photo, qreal size, qreal devicePixelRatio);

} // namespace kivo::widgets
