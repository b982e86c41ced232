#include "root_model.h"

namespace kivo::root {

RootModel::RootModel(QObject* parent)
    : RootModel(state::Container::app(), parent)
{
}

RootModel::RootModel(state::Container* container, QObject* parent)
    : QObject(parent)
    , m_container(container)
{
    if (!m_container)
        return;
    m_subs.push_back(m_container->listen(sessionPhaseProvider, [this](const SessionPhase& p) {
        m_phase = p;
        update();
    }, true));
    m_subs.push_back(m_container->listen(call_ui::desktopModeProvider, [this](const call_ui::DesktopMode& m) {
        m_mode = m;
        update();
    }, true));
    m_subs.push_back(m_container->listen(interfaceKeyProvider, [this](const InterfaceKey& k) {
        if (k == m_key)
            return;
        m_key = k;
        Q_EMIT interfaceChanged();
    }, true));
}

void RootModel::update()
{
    if (m_phase == SessionPhase::signedIn && m_appWide.empty()) {
        for (const state::ProviderBase* p : appWideProviders())
            m_appWide.push_back(m_container->keepAlive(*p));
    } else if (m_phase != SessionPhase::signedIn) {
        // The providers themselves stay alive (they are never disposed); the root only
        // stops watching them.
        m_appWide.clear();
    }
    const RootScreen next = chooseScreen(m_phase, m_mode);
    if (next != m_screen) {
        m_screen = next;
        Q_EMIT screenChanged();
    }
}

} // namespace kivo::root
