/*
 * Keeps the menus in two forms: m_menus with the actions to run, and m_shown with the translated
 * values for QML. A change of the current call or of the language rebuilds both, and
 * menusChanged() is emitted only if the visible values differ. trigger() finds an action by the
 * menu and item positions QML passes in.
 */
#include "app_menu_model.h"

#include "app_shortcuts.h"
#include "core/l10n/translation.h"
#include "core/sip/sip_providers.h"

namespace kivo::shell {

AppMenuModel::AppMenuModel(QObject* parent)
    : AppMenuModel(state::Container::app(), parent)
{
}

AppMenuModel::AppMenuModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (m_container)
        listen(sip::currentCallProvider, [this](const auto&) { rebuild(); });
    connect(l10n::LocaleNotifier::instance(), &l10n::LocaleNotifier::changed, this, &AppMenuModel::rebuild);
    rebuild();
    // Collected once, because the call and the language alter labels and enabled states but not
    // positions or keys. An item that came or went with the state would make these indices wrong.
    for (int m = 0; m < m_menus.size(); ++m) {
        for (int i = 0; i < m_menus[m].items.size(); ++i) {
            const QString sequence = m_menus[m].items[i].shortcut();
            if (!sequence.isEmpty()) {
                m_keyed.append(QVariantMap{{QStringLiteral("menu"), m}, {QStringLiteral("item"), i},
                    {QStringLiteral("sequence"), sequence}});
            }
        }
    }
}

void AppMenuModel::rebuild()
{
    const std::optional<sip::CallInfo> call =
        m_container ? m_container->read(sip::currentCallProvider) : std::nullopt;
    // Replaced even when the shown values turn out equal, so the actions carry the new call's id.
    // Without a container the targets are empty and the items are disabled.
    m_menus = appMenus(call, m_container ? commandTargets(*m_container) : CommandTargets{});
    QVariantList shown;
    for (const Menu& m : m_menus) {
        QVariantList items;
        for (const Command& c : m.items) {
            items.append(QVariantMap{
                {QStringLiteral("label"), l10n::tr(c.label)},
                {QStringLiteral("shortcut"), c.shortcut()},
                {QStringLiteral("enabled"), c.enabled()},
                {QStringLiteral("groupStart"), c.groupStart},
            });
        }
        shown.append(QVariantMap{
            {QStringLiteral("title"), m.translated ? l10n::tr(m.title) : m.title},
            {QStringLiteral("items"), items},
        });
    }
    // Every change of the current call comes here; most change nothing the menus show.
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT menusChanged();
}

bool AppMenuModel::trigger(int menu, int item)
{
    // Positions outside the current menus return false, as does a disabled item below.
    if (menu < 0 || menu >= m_menus.size() || item < 0 || item >= m_menus[menu].items.size())
        return false;
    // The action may rebuild the menus (answering changes the call): run a copy.
    const std::function<void()> action = m_menus[menu].items[item].action;
    if (!action)
        return false;
    action();
    return true;
}

} // namespace kivo::shell
