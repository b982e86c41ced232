#pragma once
// The offer of an update the server requires, which the home shell starts once after its first
// frame. It waits for the in-app update check; the desktop's check never knows of such an update
// (its updates go through the update feed of About), so here the offer ends without a word.
#include "core/state/container.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace kivo::settings {

// `done` runs once the check has a result, or has failed; a failure offers nothing.
void offerRequiredUpdate(state::Container& container, std::function<void()> done = {});

// For QML: `UpdateOffer { id: offer }` ... `offer.start()` after the shell's first frame.
class UpdateOffer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
public:
    using QObject::QObject;
    // Runs once per object; later calls do nothing.
    Q_INVOKABLE void start();
    bool started() const { return m_started; }

Q_SIGNALS:
    void startedChanged();
    void finished();

private:
    bool m_started = false;
};

} // namespace kivo::settings
