#include "phone_links.h"

namespace kivo::host {

void PhoneLinks::attach(channel::BinaryMessenger* messenger)
{
    m_channel = std::make_unique<HostChannel>(QStringLiteral("kivo/links"), messenger);
    m_channel->on(QStringLiteral("ready"), [this](const QVariant&) {
        m_ready = true;
        QStringList queued;
        queued.swap(m_pending);
        return QVariant(queued);
    });
}

void PhoneLinks::open(const QString& link)
{
    if (!m_ready || !m_channel) {
        m_pending << link;
        return;
    }
    m_channel->invoke(QStringLiteral("open"), link);
}

} // namespace kivo::host
