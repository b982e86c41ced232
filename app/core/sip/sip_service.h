#pragma once
// The call engine as the rest of App reaches it. The session starts it with the accounts of
// the signed-in user's lines and stops it on sign-out; screens follow its status.
#include "core/sip/sip_account.h"
#include "core/sip/sip_status.h"

#include <QList>
#include <QObject>
#include <functional>

namespace kivo::sip {

class SipService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Registers every line of `accounts` (replacing whatever ran before).
    virtual void connect(const QList<SipAccount>& accounts) = 0;
    // Unregisters and stops every line; `done` runs when that has finished (bounded wait).
    virtual void disconnect(std::function<void()> done) = 0;
    virtual SipStatus lastStatus() const = 0;

Q_SIGNALS:
    void status(const kivo::sip::SipStatus& status);
};

} // namespace kivo::sip
