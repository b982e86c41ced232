#pragma once
// What a dial pad is given by its owner: whether a call can be placed, the suggestions for a
// text, the numbers dialled before, the call-ID lookup and what a call action does. The phone
// panel is one owner; the call screen's transfer and add-call pads are others.
#include "call_lookup.h"
#include "dial_controller.h"
#include "dial_matcher.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace kivo::navigation {
class DialerInput;
}

namespace kivo::calls {

class DialSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An owner of dial pads")
public:
    using QObject::QObject;

    virtual bool ready() const = 0;
    // When not ready: still trying (true) or failed (false).
    virtual bool connecting() const = 0;
    // English; why no call can be placed now.
    virtual QString statusText() const = 0;
    virtual QList<DialMatch> matches(const QString& text) const = 0;
    // Dialled numbers, newest first.
    virtual QStringList history() const { return {}; }
    virtual bool findsCalls() const { return false; }
    virtual void findCall(const QString& callId, std::function<void(CallLookup)> done) { done(CallLookup{}); }
    virtual void call(const QString& number) = 0;
    // The shared text of the field; none: the pad keeps its own.
    virtual std::shared_ptr<DialController> controller() { return nullptr; }
    // Characters typed anywhere in the window; none: only the pad's own keys.
    virtual std::shared_ptr<navigation::DialerInput> input() { return nullptr; }

Q_SIGNALS:
    // Readiness, history or the candidates behind the suggestions changed.
    void changed();
};

} // namespace kivo::calls
