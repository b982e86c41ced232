#pragma once
// The one way to run something on a later turn of the event loop of the thread we are on: after
// the caller has returned and whatever it was in the middle of (a signal, a QML binding, a
// callback that must not be called back into) has finished. Calls deferred from one thread run
// in the order they were deferred.
//
// Work that must cross to another thread (GStreamer's streaming threads, QtConcurrent workers
// handing a result back) is not deferred: it is a queued call to an object living on the target
// thread, written out as QMetaObject::invokeMethod(target, fn, Qt::QueuedConnection).
#include <QObject>
#include <functional>

namespace kivo::state {

// Runs `fn` on the next turn unless `context` has been destroyed by then; no context: the
// application object is the context.
void deferToNextTurn(QObject* context, std::function<void()> fn);

} // namespace kivo::state
