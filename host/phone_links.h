#pragma once
// Phone links (tel:, callto:, sip:) that the system asks Kivo to open. Links that arrive
// before App has installed its handler are kept, in order, and handed over by "ready".
#include "host_channel.h"

#include <QStringList>
#include <memory>

namespace kivo::host {

class PhoneLinks {
public:
    void attach(channel::BinaryMessenger* messenger);
    // A link the system asked us to open (absolute URL text).
    void open(const QString& link);
    const QStringList& pending() const { return m_pending; }

private:
    std::unique_ptr<HostChannel> m_channel;
    QStringList m_pending;
    bool m_ready = false;
};

} // namespace kivo::host
