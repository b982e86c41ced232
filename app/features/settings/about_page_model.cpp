/*
 * Asks the host for the login setting and the version as soon as the model is built, and shows
 * each answer when it arrives. Later switches and update checks go out the same way, through
 * callbacks that hold the model by a guarded pointer.
 */
#include "about_page_model.h"

#include "core/platform/host_channels.h"
#include "core/platform/login_item.h"
#include "core/platform/updater.h"

#include <QPointer>

namespace kivo::settings {

AboutPageModel::AboutPageModel(QObject* parent)
    : AboutPageModel(state::Container::app(), parent)
{
}

AboutPageModel::AboutPageModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    // Without a container nothing is asked: the login state stays unknown and the version empty.
    if (!m_container)
        return;
    channel::BinaryMessenger* host = m_container->read(platform::hostMessengerProvider);
    QPointer<AboutPageModel> self(this);
    platform::LoginItem::isEnabled(host, [self](bool on) {
        // If the user has already moved the switch, this first answer is older than the choice and
        // must not undo it.
        if (!self || self->m_atLogin)
            return;
        self->m_atLogin = on;
        Q_EMIT self->changed();
    });
    platform::LoginItem::version(host, [self](const QString& version) {
        if (!self)
            return;
        self->m_version = version;
        Q_EMIT self->changed();
    });
}

void AboutPageModel::setOpenAtLogin(bool on)
{
    if (!m_container)
        return;
    m_atLogin = on;
    // Switched on and then off quickly, the requests are numbered 1 and 2; the answer to 1 finds
    // the counter at 2 and is dropped.
    const int generation = ++m_generation;
    Q_EMIT changed();
    QPointer<AboutPageModel> self(this);
    platform::LoginItem::set(m_container->read(platform::hostMessengerProvider), on, [self, generation](bool now) {
        if (!self || generation != self->m_generation)
            return;
        // The host's word is final: the switch moves back if the host reports another state than
        // the one asked for.
        self->m_atLogin = now;
        Q_EMIT self->changed();
    });
}

QString AboutPageModel::updatesText() const
{
    if (m_container && !platform::MacUpdater::hasFeed(*m_container))
        return QStringLiteral("Kivo is updated by the software it was installed with.");
    return QStringLiteral("Kivo checks for updates once a day.");
}

void AboutPageModel::checkForUpdates()
{
    if (!m_container)
        return;
    QPointer<AboutPageModel> self(this);
    platform::MacUpdater::check(*m_container, [self](const platform::UpdateReport& report) {
        if (self)
            Q_EMIT self->checked(report.message());
    });
}

} // namespace kivo::settings
