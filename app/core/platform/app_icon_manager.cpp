/*
 * Works out which icon is wanted now and calls the host only when it differs from the last one
 * sent. Returning to the foreground, a new chosen icon and the holiday switch lead straight to
 * sync, while a pick first records the holiday it overrides. Nothing is sent until start has read
 * the saved skip, so a festive icon the user declined does not reappear at launch.
 */
#include "app_icon_manager.h"

#include "app_icons.h"
#include "device_hooks.h"
#include "host_channels.h"
#include "core/l10n/preference_providers.h"
#include "core/state/next_turn.h"

#include <QCoreApplication>

namespace kivo::platform {

namespace {
const QString kSkipKey = QStringLiteral("holidaySkip");
}

AppIconManager::AppIconManager(state::Container& container)
    : m_container(container)
    , m_clock(container.read(state::clockProvider))
{
    m_lifecycle = QObject::connect(AppLifecycle::instance(), &AppLifecycle::resumed, [this] { sync(); });
    m_subs.push_back(m_container.listen(l10n::appIconProvider, [this](const QString&) { sync(); }));
    m_subs.push_back(m_container.listen(l10n::holidayIconsProvider, [this](const bool&) { sync(); }));
    m_subs.push_back(m_container.listen(l10n::appIconPickedProvider, [this](const int&) { picked(); }));
    start();
}

AppIconManager::~AppIconManager() { dispose(); }

void AppIconManager::dispose()
{
    // Runs from the provider's disposal and again from the destructor; the second pass finds
    // nothing left to undo. Dropping m_alive expires the weak pointers held by the store read and
    // the deferred sync, so a late answer returns before it touches this object.
    QObject::disconnect(m_lifecycle);
    m_subs.clear();
    m_settle.reset();
    m_alive.reset();
}

void AppIconManager::start()
{
    m_container.read(l10n::languageStoreProvider)->read([this, alive = std::weak_ptr<bool>(m_alive)](const l10n::OrderedJsonObject& saved) {
        if (alive.expired())
            return;
        const QJsonValue skip = saved.value(kSkipKey);
        m_skippedHoliday = skip.isString() ? skip.toString()
            : skip.isUndefined() || skip.isNull() ? QString()
                                                  : skip.toVariant().toString();
        // Started before the wait: a preference change meanwhile syncs at once.
        m_started = true;
        m_settle = m_clock->after(settle, [this] { sync(); });
    });
}

void AppIconManager::sync()
{
    if (!m_started)
        return;
    const QString id = wanted();
    if (id != m_applied)
        apply(id);
}

QString AppIconManager::wanted() const
{
    const QString chosen = m_container.read(l10n::appIconProvider);
    if (!m_container.read(l10n::holidayIconsProvider))
        return chosen;
    // The skip holds one window's key, not a whole season. After a pick on 10 March 2026 it is
    // "ramadan:2026-2-17", so the Nowruz icon still appears when its window opens on 16 March.
    const std::optional<Holiday> holiday = activeHoliday(m_clock->now());
    if (holiday && holiday->key != m_skippedHoliday)
        return holiday->id;
    return chosen;
}

void AppIconManager::apply(const QString& id)
{
    // Recorded first: a failure is not retried until another icon was wanted in between.
    m_applied = id;
    applyAppIcon(m_container.read(hostMessengerProvider), id);
}

void AppIconManager::picked()
{
    if (const std::optional<Holiday> holiday = activeHoliday(m_clock->now())) {
        // Outside a holiday the earlier skip stays as it was. Inside one, the key is also written
        // to the store so that the pick still counts after a restart.
        m_skippedHoliday = holiday->key;
        m_container.read(l10n::languageStoreProvider)->write({{kSkipKey, holiday->key}});
    }
    // The pick is counted before the chosen icon changes: syncing now would briefly send the
    // icon chosen before.
    state::deferToNextTurn(nullptr, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            sync();
    });
}

const state::Provider<int> appIconManagerProvider("appIconManager", [](state::Ref& ref) {
    // The dispose callback's copy of the pointer is what keeps the manager alive after this
    // function returns.
    auto manager = std::make_shared<AppIconManager>(ref.container());
    ref.onDispose([manager] { manager->dispose(); });
    return 0;
});

} // namespace kivo::platform
