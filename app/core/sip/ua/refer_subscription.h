#pragma once
// The implicit subscription a REFER we sent creates (RFC 3515): the far end's answer to the
// REFER, then NOTIFYs carrying the status of the call it placed.
#include "sip_parser.h"
#include "ua_types.h"

#include <QObject>

namespace kivo::sip {

class ReferSubscription : public QObject {
    Q_OBJECT
public:
    explicit ReferSubscription(const QString& target, QObject* parent = nullptr)
        : QObject(parent), m_target(target) {}

    QString target() const { return m_target; }
    bool isDone() const { return m_done; }

    // Fed by the call that sent the REFER.
    void requestAnswered(const SipMessage* response, const Cause& failure);
    void notifyReceived(const SipMessage& notify);

signals:
    void accepted();                                             // 2xx to the REFER
    void requestFailed(const kivo::sip::Cause& cause);           // the REFER itself failed
    void progress(int statusCode, const QString& reasonPhrase);  // NOTIFY with 1xx
    void succeeded(int statusCode, const QString& reasonPhrase); // NOTIFY with 2xx
    void failed(int statusCode, const QString& reasonPhrase);    // NOTIFY with a final failure

private:
    QString m_target;
    bool m_done = false;
};

} // namespace kivo::sip
