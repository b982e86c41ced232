/*
 * Draws a child content item through a matrix that a function computes from this item's size. A
 * resize, a firing Listenable and a newly set function all end in refresh(), which computes the
 * matrix again, passes it to the transform and hides the content when it cannot be drawn through.
 * Children declared in QML are routed into the content item, so the transform acts on them while
 * this item keeps its own geometry.
 */
#include "listenable_transform.h"

#include "tab_selection.h"

#include <QQmlListReference>

namespace kivo::liquid_tabs {

class MatrixTransform : public QQuickTransform {
public:
    using QQuickTransform::QQuickTransform;
    // Multiplying on the right sends a content point through m_matrix first and then through what
    // was gathered before.
    void applyTo(QMatrix4x4* matrix) const override { *matrix *= m_matrix; }
    void set(const QMatrix4x4& m)
    {
        if (m == m_matrix)
            return;
        m_matrix = m;
        update();
    }

private:
    QMatrix4x4 m_matrix;
};

namespace {

// The cast relies on content() passing this as the list's object.
QQuickItem* contentOf(QQmlListProperty<QObject>* list) { return static_cast<ListenableTransform*>(list->object)->contentItem(); }

void appendContent(QQmlListProperty<QObject>* list, QObject* o) { QQmlListReference(contentOf(list), "data").append(o); }
qsizetype countContent(QQmlListProperty<QObject>* list) { return QQmlListReference(contentOf(list), "data").count(); }
QObject* contentAt(QQmlListProperty<QObject>* list, qsizetype i) { return QQmlListReference(contentOf(list), "data").at(i); }
void clearContent(QQmlListProperty<QObject>* list) { QQmlListReference(contentOf(list), "data").clear(); }

} // namespace

ListenableTransform::ListenableTransform(QQuickItem* parent)
    : QQuickItem(parent)
    , m_content(new QQuickItem(this))
    , m_transform(new MatrixTransform(this))
{
    m_transform->appendToItem(m_content);
}

ListenableTransform::~ListenableTransform() = default;

void ListenableTransform::setListenable(Listenable* l)
{
    if (l == m_listenable)
        return;
    // The old connection has to go first, or the former Listenable would still cause refreshes.
    disconnect(m_subscription);
    m_listenable = l;
    if (l)
        m_subscription = connect(l, &Listenable::changed, this, &ListenableTransform::refresh);
    refresh();
    emit listenableChanged();
}

void ListenableTransform::setTransformFunction(TransformFunction* f)
{
    if (f == m_function)
        return;
    m_function = f;
    refresh();
    emit transformFunctionChanged();
}

void ListenableTransform::setTransform(TransformFunction::Function f)
{
    m_own = std::move(f);
    refresh();
}

QQmlListProperty<QObject> ListenableTransform::content()
{
    return QQmlListProperty<QObject>(this, nullptr, appendContent, countContent, contentAt, clearContent);
}

QMatrix4x4 ListenableTransform::matrix() const
{
    const QSizeF s = size();
    // A function set from C++ wins over transformFunction; with neither, the identity leaves the
    // content as it is.
    if (m_own)
        return m_own(s);
    return m_function ? m_function->at(s) : QMatrix4x4();
}

void ListenableTransform::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_content->setSize(newGeometry.size());
    refresh();
}

void ListenableTransform::refresh()
{
    const QMatrix4x4 m = matrix();
    const bool ok = drawable(m);
    // A matrix that cannot be drawn through is not stored: the transform keeps the last good one
    // while the content is hidden.
    if (ok)
        m_transform->set(m);
    m_content->setVisible(ok);
    if (ok != m_drawn) {
        m_drawn = ok;
        emit drawnChanged();
    }
}

} // namespace kivo::liquid_tabs
