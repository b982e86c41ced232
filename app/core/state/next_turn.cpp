/*
 * Hands a callable to the event loop as a queued call on a context object, or on the application
 * object without one.
 */
#include "next_turn.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace kivo::state {

void deferToNextTurn(QObject* context, std::function<void()> fn)
{
    QObject* target = context ? context : QCoreApplication::instance();
    Q_ASSERT(target);
    // A queued call runs on the target's thread, so a target living elsewhere would run fn there
    // instead.
    Q_ASSERT(target->thread() == QThread::currentThread());
    QMetaObject::invokeMethod(target, std::move(fn), Qt::QueuedConnection);
}

} // namespace kivo::state
