#include "root_model.h"

#include "root_log.h"

#include "core/session/session_providers.h"
#include "core/theme/theme_inputs.h"

#include <QCoreApplication>

namespace kivo::root {

RootModel::RootModel(QObject* parent)
    : RootModel(state::Container::app(), parent)
{
}

RootModel::RootModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    listen(sessionPhaseProvider, [this](const SessionPhase& p) {
        m_phase = p;
        update();
    }, true);
    listen(call_ui::desktopModeProvider, [this](const call_ui::DesktopMode& m) {
        m_mode = m;
        update();
    }, true);
    // The organisation's accent colour of the signed-in profile colours the themes.
    listen(session::sessionProvider, [this](const session::SessionState& s) {
        std::optional<QString> accent;
        if (const auto* current = s.settled(); current && *current && (*current)->profile)
            accent = (*current)->profile->accentColor;
        m_container->notifier(theme::organizationAccentProvider).setText(accent);
    }, true);
    listen(interfaceKeyProvider, [this](const InterfaceKey& k) {
        if (k == m_key)
            return;
        m_key = k;
        // Window tests follow the language and the direction by this line.
        qCDebug(rootLog).noquote() << "interface" << k.language << k.digits << (k.rtl ? "right to left" : "left to right");
        Q_EMIT interfaceChanged();
    }, true);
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

void RootModel::quit()
{
    if (m_container)
        m_container->notifier(call_ui::desktopModeProvider).quit();
}

} // namespace kivo::root
