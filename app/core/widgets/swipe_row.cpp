/*
 * Keeps one list row's sideways displacement and works out what to draw behind it. A drag runs
 * through begin(), move() and end(): move() turns pointer motion into an offset with the swipe
 * rules, and end() picks the place the animation then heads for. Drag steps and animation frames
 * both go through setOffset(), which signals the change and publishes the row's id. One registry
 * shared by all rows holds the open row and the lifted id, and the attached objects read the
 * lifted id back for items elsewhere.
 */
#include "swipe_row.h"

#include "core/state/next_turn.h"

#include <QEasingCurve>

namespace kivo::widgets {

namespace {

// The rows of the whole app: the one that is open, and the one displaced now.
class SwipeRegistry : public QObject {
    Q_OBJECT
public:
    static SwipeRegistry* instance()
    {
        // Never deleted, so a row destroyed late in shutdown can still reach it.
        static SwipeRegistry* registry = new SwipeRegistry;
        return registry;
    }
    SwipeRow* open() const { return m_open; }
    void setOpen(SwipeRow* row)
    {
        if (row == m_open)
            return;
        // The new row is stored before either signal goes out, so listeners of both rows already
        // read the new answer from isOpen().
        QPointer<SwipeRow> before = m_open;
        m_open = row;
        if (before)
            emit before->isOpenChanged();
        if (row)
            emit row->isOpenChanged();
    }
    QVariant liftedRow() const { return m_lifted; }
    void setLiftedRow(const QVariant& id)
    {
        // An invalid id means that no row is lifted, so validity is compared as well as value.
        if (id == m_lifted && id.isValid() == m_lifted.isValid())
            return;
        m_lifted = id;
        emit liftedRowChanged();
    }

signals:
    void liftedRowChanged();

private:
    QPointer<SwipeRow> m_open;
    QVariant m_lifted;
};

} // namespace

SwipeRow::SwipeRow(QQuickItem* parent)
    : QQuickItem(parent)
{
    m_animation.setDuration(260);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    // Animation frames take the same path as drag steps, so the lift state and the registry follow
    // the row while it settles.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setOffset(v.toReal()); });
}

SwipeRow::~SwipeRow()
{
    m_animation.stop();
    // Listeners hear of it after this frame, never while the view tree is being torn down.
    const QVariant id = m_rowId;
    if (!id.isValid())
        return;
    // The id is captured by value because the row is gone when this runs. It is checked again
    // then, since another row may have been published in the meantime.
    state::deferToNextTurn(SwipeRegistry::instance(), [id] {
        SwipeRegistry* registry = SwipeRegistry::instance();
        if (registry->liftedRow() == id)
            registry->setLiftedRow(QVariant());
    });
}

void SwipeRow::setLeadingCount(int n)
{
    if (n == m_shape.leading)
        return;
    m_shape.leading = std::max(0, n);
    emit shapeChanged();
}

void SwipeRow::setTrailingCount(int n)
{
    if (n == m_shape.trailing)
        return;
    m_shape.trailing = std::max(0, n);
    emit shapeChanged();
}

void SwipeRow::setFirstLeadingFires(bool on)
{
    if (on == m_shape.firstLeadingFires)
        return;
    m_shape.firstLeadingFires = on;
    emit shapeChanged();
}

void SwipeRow::setRowId(const QVariant& id)
{
    if (id == m_rowId)
        return;
    m_rowId = id;
    emit rowIdChanged();
}

void SwipeRow::setMirrored(bool on)
{
    if (on == m_mirrored)
        return;
    m_mirrored = on;
    emit mirroredChanged();
    emit offsetChanged();
}

// Derived from the registry, not kept as a flag, so opening one row makes the previous one read as
// not open.
bool SwipeRow::isOpen() const { return SwipeRegistry::instance()->open() == this; }

swipe::RowShape SwipeRow::shape() const
{
    // m_shape holds only the counts and the flag; the width is read from the item at each call, so
    // a resize needs no syncing.
    swipe::RowShape s = m_shape;
    s.width = width();
    return s;
}

// Empty at rest. A cell's position in the list is also its action's index, which is why the index
// is not passed along.
QVariantList SwipeRow::cellList() const
{
    QVariantList out;
    for (const swipe::Slot& s : strip().cells) {
        out.append(QVariantMap{ { QStringLiteral("width"), s.width }, { QStringLiteral("buttonWidth"), s.buttonWidth },
            { QStringLiteral("buttonHeight"), s.buttonHeight }, { QStringLiteral("showsIcon"), s.showsIcon } });
    }
    return out;
}

void SwipeRow::begin()
{
    SwipeRegistry* registry = SwipeRegistry::instance();
    if (registry->open() && registry->open() != this)
        registry->open()->close();
    m_animation.stop();
    // Catching a moving row must not make it jump, so the drag resumes from the reach behind its
    // present offset. With two leading actions (100 wide) and the row at 120, the reach is 140; a
    // further 20 gives 160, which puts the row at 130.
    m_dragFrom = swipe::reachAt(shape(), m_offset);
}

void SwipeRow::move(qreal translation)
{
    // The rules work along the reading direction, so a mirrored row flips the sign: a translation
    // of -80 counts as +80. The translation is the total since begin(), not the step since the
    // last event.
    const qreal along = m_mirrored ? -translation : translation;
    const swipe::DragStep step = swipe::dragTo(shape(), m_dragFrom + along);
    setOffset(step.offset);
    setArmed(step.armed);
}

bool SwipeRow::end(qreal velocity)
{
    const qreal along = m_mirrored ? -velocity : velocity;
    const swipe::Release r = swipe::release(shape(), m_offset, along, m_armed);
    if (r == swipe::Release::FullSwipe) {
        setArmed(false);
        close();
        return true;
    }
    if (r == swipe::Release::Close) {
        close();
        return false;
    }
    // An armed row has already returned as a full swipe, so m_armed is false from here on.
    SwipeRegistry::instance()->setOpen(this);
    animateTo(swipe::restingOffset(shape(), r));
    return false;
}

void SwipeRow::close()
{
    // Only the row that is open may clear the registry; closing another one must leave the open
    // row registered.
    if (isOpen())
        SwipeRegistry::instance()->setOpen(nullptr);
    setArmed(false);
    animateTo(0);
}

void SwipeRow::animateTo(qreal target)
{
    // Stopped before the comparison: a row that already sits at the target may still have an
    // animation carrying it elsewhere.
    m_animation.stop();
    if (m_offset == target)
        return;
    m_animation.setStartValue(m_offset);
    m_animation.setEndValue(target);
    m_animation.start();
}

void SwipeRow::setOffset(qreal offset)
{
    if (offset == m_offset)
        return;
    // Read before the offset changes, so liftedChanged fires only when the row leaves or reaches
    // zero, not on each step between.
    const bool wasLifted = lifted();
    m_offset = offset;
    emit offsetChanged();
    if (wasLifted != lifted())
        emit liftedChanged();
    publishLift();
}

void SwipeRow::setArmed(bool on)
{
    if (on == m_armed)
        return;
    m_armed = on;
    emit armedChanged();
    // Arming reshapes the strip even when the row does not move, and the strip's properties notify
    // through offsetChanged.
    emit offsetChanged();
}

void SwipeRow::publishLift()
{
    if (!m_rowId.isValid())
        return;
    SwipeRegistry* registry = SwipeRegistry::instance();
    // A row coming to rest clears the lifted id only if it is still its own, so it cannot wipe out
    // another row's.
    if (m_offset != 0 && registry->liftedRow() != m_rowId)
        registry->setLiftedRow(m_rowId);
    else if (m_offset == 0 && registry->liftedRow() == m_rowId)
        registry->setLiftedRow(QVariant());
}

void SwipeRow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        emit offsetChanged();
}

SwipeRowAttached* SwipeRow::qmlAttachedProperties(QObject* object) { return new SwipeRowAttached(object); }

SwipeRowAttached::SwipeRowAttached(QObject* object)
    : QObject(object)
{
    connect(SwipeRegistry::instance(), &SwipeRegistry::liftedRowChanged, this, &SwipeRowAttached::liftedRowChanged);
    // On an object that is not a visual item there is no watch, so lifted() stays false, while
    // liftedRow() still works.
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        m_watch = new AncestorWatch(item, [](QQuickItem* i) { return qobject_cast<SwipeRow*>(i) != nullptr; }, false, this);
        connect(m_watch, &AncestorWatch::foundChanged, this, &SwipeRowAttached::follow);
        follow();
    }
}

QVariant SwipeRowAttached::liftedRow() const { return SwipeRegistry::instance()->liftedRow(); }

void SwipeRowAttached::follow()
{
    const bool before = lifted();
    // The item may have moved to another row, so the old link is cut first; otherwise the former
    // row would keep triggering liftedChanged here.
    disconnect(m_link);
    m_row = qobject_cast<SwipeRow*>(m_watch->found());
    if (m_row)
        m_link = connect(m_row, &SwipeRow::liftedChanged, this, &SwipeRowAttached::liftedChanged);
    if (before != lifted())
        emit liftedChanged();
}

} // namespace kivo::widgets

#include "swipe_row.moc"
