#include "sip_providers.h"

#include <QTimer>

namespace kivo::sip {

const state::Provider<std::shared_ptr<SipService>> sipServiceProvider("sipService", [](state::Ref&) {
    return std::shared_ptr<SipService>(std::make_shared<IdleSipService>());
});

SipStatus SipStatusWatch::build(state::Ref& ref)
{
    std::shared_ptr<SipService> service = ref.watch(sipServiceProvider);
    std::weak_ptr<bool> alive = this->alive();
    auto conn = QObject::connect(service.get(), &SipService::status, service.get(), [this, alive](const SipStatus& s) {
        if (!alive.expired())
            setState(s);
    });
    ref.onDispose([conn] { QObject::disconnect(conn); });
    return service->lastStatus();
}

const state::NotifierProvider<SipStatusWatch> sipStatusProvider("sipStatus");

void IdleSipService::connect(const QList<SipAccount>& accounts)
{
    ++connects;
    m_accounts = accounts;
}

void IdleSipService::disconnect(std::function<void()> done)
{
    ++disconnects;
    m_accounts.clear();
    publish(SipStatus{});
    QTimer::singleShot(0, this, [done] {
        if (done)
            done();
    });
}

void IdleSipService::publish(const SipStatus& s)
{
    m_status = s;
    Q_EMIT status(s);
}

} // namespace kivo::sip
