/*
 * Holds a link's target until the SIP engine can call, then dials it once. A link enters through
 * receive, which either hands a service code to the dial pad or stores the target and tries at
 * once; after that each SIP status change tries again. No timer runs, so an expired target is
 * dropped at the next try.
 */
#include "phone_link_dialer.h"

#include "desktop_shell.h"
#include "core/platform/host_channels.h"
#include "core/platform/phone_links.h"
#include "core/sip/sip_providers.h"

namespace kivo::call_ui {

PhoneLinkDialer::PhoneLinkDialer(state::Container& container)
    : m_container(container)
    , m_clock(container.read(state::clockProvider))
{
    platform::PhoneLinks::listen(m_container.read(platform::hostMessengerProvider), [this, alive = std::weak_ptr<bool>(m_alive)](const QString& target) {
        if (!alive.expired())
            receive(target);
    });
    m_status = m_container.listen(sip::sipStatusProvider, [this](const sip::SipStatus&) { dialStep(); });
}

void PhoneLinkDialer::dispose()
{
    // The link handler holds only a weak pointer to this flag, so a link delivered after this
    // point is ignored.
    m_alive.reset();
    m_status.close();
    channel::MethodChannel(QStringLiteral("kivo/links"), m_container.read(platform::hostMessengerProvider)).setMethodHandler({});
}

void PhoneLinkDialer::receive(const QString& target)
{
    if (platform::holdsServiceCode(target)) {
        // No page may change a setting on the phone system or take over a call by a link: the
        // number waits on the dial pad for the user.
        auto& shell = m_container.notifier(call_ui::desktopModeProvider);
        // During a call the number is not put on the dial pad; the window just comes forward.
        if (!m_container.read(sip::currentCallProvider))
            m_container.read(call_ui::shellActionsProvider).editBeforeCalling(target);
        shell.showWindow();
        return;
    }
    // A newer link replaces the waiting one and starts its own minute.
    m_pending = Pending{m_clock->now(), target};
    dialStep();
}

void PhoneLinkDialer::dialStep()
{
    if (!m_pending)
        return;
    // A link exactly 60000 ms old is still dialled; at 60001 ms it is dropped.
    if (m_pending->receivedAt.msecsTo(m_clock->now()) > std::chrono::milliseconds(keptFor).count()) {
        m_pending.reset();
        return;
    }
    const std::shared_ptr<sip::SipService> engine = m_container.read(sip::sipServiceProvider);
    if (!engine->canCall())
        return; // a later status change tries again
    // Taken out before anything else happens, so a status change caused by the call cannot dial it
    // twice. A link that meets a running call is used up too.
    const QString target = std::exchange(m_pending, std::nullopt)->target;
    if (m_container.read(sip::currentCallProvider)) {
        m_container.notifier(call_ui::desktopModeProvider).showWindow();
        return;
    }
    // The engine logs a refusal itself.
    engine->call(target, std::nullopt, {});
}

const state::Provider<int> phoneLinkDialerProvider("phoneLinkDialer", [](state::Ref& ref) {
    auto dialer = std::make_shared<PhoneLinkDialer>(ref.container());
    // This closure's shared pointer keeps the dialer alive, since the provider's value is only a
    // number.
    ref.onDispose([dialer] { dialer->dispose(); });
    return 0;
});

} // namespace kivo::call_ui
