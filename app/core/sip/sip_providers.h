#pragma once
// The call engine inside the state container.
#include "core/sip/sip_service.h"
#include "core/state/container.h"

#include <memory>

namespace kivo::sip {

// The one engine, made once for the container.
extern const state::Provider<std::shared_ptr<SipService>> sipServiceProvider;

// The engine's latest status: its current status first, then every change.
class SipStatusWatch : public state::Notifier<SipStatus> {
public:
    SipStatus build(state::Ref& ref) override;
};
extern const state::NotifierProvider<SipStatusWatch> sipStatusProvider;

// An engine with no lines: it never registers. It stands in until the real engine is made
// by sipServiceProvider, and tests derive their fakes from it.
class IdleSipService : public SipService {
public:
    using SipService::SipService;
    void connect(const QList<SipAccount>& accounts) override;
    void disconnect(std::function<void()> done) override;
    SipStatus lastStatus() const override { return m_status; }
    const QList<SipAccount>& accounts() const { return m_accounts; }
    int connects = 0;
    int disconnects = 0;

protected:
    void publish(const SipStatus& s);

private:
    QList<SipAccount> m_accounts;
    SipStatus m_status;
};

} // namespace kivo::sip
