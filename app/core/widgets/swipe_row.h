#pragma once
// SwipeRow: the state of one list row that a sideways drag moves to reveal its actions (the
// root of SwipeActions). Only one row in the app is open at a time; the row displaced now is
// published as SwipeActions.liftedRow, and every item inside a row can ask whether its row is
// displaced (SwipeActions.lifted), so that separators next to a lifted row can hide.
#include "ancestor_watch.h"
#include "swipe_rules.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class SwipeRowAttached;

class SwipeRow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(kivo::widgets::SwipeRowAttached)
    Q_PROPERTY(int leadingCount READ leadingCount WRITE setLeadingCount NOTIFY shapeChanged)
    Q_PROPERTY(int trailingCount READ trailingCount WRITE setTrailingCount NOTIFY shapeChanged)
    Q_PROPERTY(bool firstLeadingFires READ firstLeadingFires WRITE setFirstLeadingFires NOTIFY shapeChanged)
    // The row's identity for SwipeActions.liftedRow; rows without one never publish it.
    Q_PROPERTY(QVariant rowId READ rowId WRITE setRowId NOTIFY rowIdChanged)
    Q_PROPERTY(qreal offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(bool armed READ armed NOTIFY armedChanged)
    Q_PROPERTY(bool lifted READ lifted NOTIFY liftedChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    // Right to left: the view binds it to LayoutMirroring.enabled.
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
    // The buttons behind the row: which side, the strip's edge and shift, and each slot's
    // {width, buttonWidth, buttonHeight, showsIcon}, outer edge first.
    Q_PROPERTY(bool stripLeading READ stripLeading NOTIFY offsetChanged)
    Q_PROPERTY(bool stripFromLeft READ stripFromLeft NOTIFY offsetChanged)
    Q_PROPERTY(qreal stripShift READ stripShift NOTIFY offsetChanged)
    Q_PROPERTY(QVariantList cells READ cellList NOTIFY offsetChanged)
    Q_PROPERTY(qreal liftOpacity READ liftOpacity NOTIFY offsetChanged)

public:
    explicit SwipeRow(QQuickItem* parent = nullptr);
    ~SwipeRow() override;

    int leadingCount() const { return m_shape.leading; }
    void setLeadingCount(int n);
    int trailingCount() const { return m_shape.trailing; }
    void setTrailingCount(int n);
    bool firstLeadingFires() const { return m_shape.firstLeadingFires; }
    void setFirstLeadingFires(bool on);
    QVariant rowId() const { return m_rowId; }
    void setRowId(const QVariant& id);

    qreal offset() const { return m_offset; }
    bool armed() const { return m_armed; }
    bool lifted() const { return m_offset != 0; }
    bool isOpen() const;
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool on);
    bool stripLeading() const { return strip().leading; }
    bool stripFromLeft() const { return strip().fromLeft; }
    qreal stripShift() const { return strip().shift; }
    QVariantList cellList() const;
    qreal liftOpacity() const { return swipe::liftOpacity(m_offset); }

    // A horizontal drag: it starts, moves `translation` (scene pixels, left to right) from
    // where it started, and ends at `velocity` (pixels per second, left to right). end()
    // answers true when it fired the full swipe: the caller runs the first leading action.
    Q_INVOKABLE void begin();
    Q_INVOKABLE void move(qreal translation);
    Q_INVOKABLE bool end(qreal velocity);
    // Shuts the row (animated).
    Q_INVOKABLE void close();

    static SwipeRowAttached* qmlAttachedProperties(QObject* object);

signals:
    void shapeChanged();
    void rowIdChanged();
    void offsetChanged();
    void armedChanged();
    void liftedChanged();
    void isOpenChanged();
    void mirroredChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    swipe::RowShape shape() const;
    swipe::Strip strip() const { return swipe::strip(shape(), m_offset, m_armed, mirrored()); }
    void setOffset(qreal offset);
    void setArmed(bool on);
    void animateTo(qreal target);
    void publishLift();

    swipe::RowShape m_shape;
    QVariant m_rowId;
    qreal m_offset = 0;
    bool m_armed = false;
    bool m_mirrored = false;
    qreal m_dragFrom = 0; // the reach a drag started at
    QVariantAnimation m_animation;
};

// What every item can ask of the rows: whether the row around it is displaced, and which
// row is displaced now anywhere in the app.
class SwipeRowAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool lifted READ lifted NOTIFY liftedChanged)
    Q_PROPERTY(QVariant liftedRow READ liftedRow NOTIFY liftedRowChanged)
public:
    explicit SwipeRowAttached(QObject* object);
    bool lifted() const { return m_row && m_row->lifted(); }
    QVariant liftedRow() const;

signals:
    void liftedChanged();
    void liftedRowChanged();

private:
    void follow();

    AncestorWatch* m_watch = nullptr;
    QPointer<SwipeRow> m_row;
    QMetaObject::Connection m_link;
};

} // namespace kivo::widgets
