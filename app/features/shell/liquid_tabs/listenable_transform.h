#pragma once
// ListenableTransform: draws its content through a matrix computed from the view's size, again
// whenever a Listenable fires, without laying anything out or building anything again. When
// the matrix cannot be drawn through (a zero scale, a non-finite value) the content is neither
// drawn nor hit. The loupe tab bar squashes its loupe and stretches its body through these.
//
//   ListenableTransform { listenable: motion.stretchChanges; transformFunction: motion.stretch
//                         Body { anchors.fill: parent } }
#include <QMatrix4x4>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace kivo::liquid_tabs {

// Something that tells its listeners to lay out, clip or paint again.
class Listenable : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the views that animate")
public:
    using QObject::QObject;
    void notify() { emit changed(); }

signals:
    void changed();
};

// A matrix for a size.
class TransformFunction : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the views that animate")
public:
    using Function = std::function<QMatrix4x4(QSizeF)>;
    explicit TransformFunction(Function f, QObject* parent = nullptr)
        : QObject(parent)
        , m_f(std::move(f))
    {
    }
    QMatrix4x4 at(QSizeF size) const { return m_f ? m_f(size) : QMatrix4x4(); }

private:
    Function m_f;
};

class MatrixTransform;

class ListenableTransform : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivo::liquid_tabs::Listenable* listenable READ listenable WRITE setListenable NOTIFY listenableChanged)
    Q_PROPERTY(kivo::liquid_tabs::TransformFunction* transformFunction READ transformFunction WRITE setTransformFunction
            NOTIFY transformFunctionChanged)
    Q_PROPERTY(QQmlListProperty<QObject> content READ content)
    // Whether the content is drawn: false while the matrix cannot be drawn through.
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)
    Q_CLASSINFO("DefaultProperty", "content")
public:
    explicit ListenableTransform(QQuickItem* parent = nullptr);
    ~ListenableTransform() override;

    Listenable* listenable() const { return m_listenable; }
    void setListenable(Listenable* l);
    TransformFunction* transformFunction() const { return m_function; }
    void setTransformFunction(TransformFunction* f);
    // The same from C++, without a QObject around the function.
    void setTransform(TransformFunction::Function f);
    QQmlListProperty<QObject> content();
    bool drawn() const { return m_drawn; }
    QQuickItem* contentItem() const { return m_content; }
    QMatrix4x4 matrix() const;

signals:
    void listenableChanged();
    void transformFunctionChanged();
    void drawnChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void refresh();

    QQuickItem* m_content;
    MatrixTransform* m_transform;
    QPointer<Listenable> m_listenable;
    QPointer<TransformFunction> m_function;
    TransformFunction::Function m_own;
    QMetaObject::Connection m_subscription;
    bool m_drawn = true;
};

} // namespace kivo::liquid_tabs
