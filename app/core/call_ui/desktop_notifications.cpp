// The desktop coordinator's missed-call notifications and the host's reports of what the user
// did with one.
#include "desktop_shell.h"
#include "missed_calls.h"

#include "core/data/data_providers.h"
#include "core/l10n/translation.h"
#include "core/platform/host_channels.h"
#include "core/platform/phone_links.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"

#include <QVariantMap>

namespace kivo::call_ui {

namespace {
const QString kNotifications = QStringLiteral("kivo/notifications");
constexpr std::chrono::milliseconds kTellAfter{2000};
} // namespace

QString DesktopShell::currentAccount() const
{
    const std::optional<session::PhoneSession> s = m_container->notifier(session::sessionProvider).current();
    if (!s)
        return {};
    const QString user = s->profile ? s->profile->username : s->extension();
    return s->server() + QLatin1Char('\n') + user;
}

void DesktopShell::onAccountChanged(const QString& account)
{
    if (account == m_account)
        return;
    const bool hadAccount = !m_account.isEmpty();
    m_account = account;
    // Notifications of the account that is gone can no longer be acted on: take them down.
    m_missed.clear();
    if (hadAccount)
        platform::callHost(m_container->read(platform::hostMessengerProvider), kNotifications, QStringLiteral("clear"));
}

void DesktopShell::maybeNotifyMissed(const std::optional<sip::CallInfo>& previous, const std::optional<sip::CallInfo>& next)
{
    // Only a call the caller gave up on while it rang here.
    if (!previous || !previous->isIncomingRinging() || !next || !next->isEnded()
        || next->endReason().value_or(QString()) != QLatin1String("Canceled"))
        return;
    const sip::CallInfo call = *next;
    const QString account = m_account;
    // Each missed call waits on its own; several may wait at once.
    const quint64 key = m_nextTimer++;
    m_missedTimers[key] = m_clock->after(kTellAfter, [this, key, call, account, alive = alive()] {
        if (alive.expired())
            return;
        m_missedTimers.erase(key);
        notifyMissed(call, account);
    });
}

void DesktopShell::notifyMissed(const sip::CallInfo& call, const QString& account)
{
    if (account.isEmpty() || account != m_account)
        return;
    if (m_container->read(sip::sipServiceProvider)->answeredElsewhere(call.id()))
        return;
    answeredByColleague(call, [this, call, account, alive = alive()](bool answered) {
        if (alive.expired() || answered || account != m_account)
            return;
        QList<api::Colleague> people;
        if (m_container->exists(data::directoryProvider)) {
            const auto directory = m_container->read(data::directoryProvider);
            if (directory.settled())
                people = directory.settled()->people;
        }
        const QString name = missedCallerName(people, call.remoteNumber(), call.displayName());
        // The host hands the reference back; only this run's own references ever act.
        const QString reference = QString::fromLatin1(missedCallPrefix) + QString::number(m_nextMissed++);
        m_missed.insert(reference, Missed{account, call.remoteNumber(), call.lineId()});
        platform::callHost(m_container->read(platform::hostMessengerProvider), kNotifications, QStringLiteral("show"),
            QVariantMap{{QStringLiteral("title"), l10n::tr(QStringLiteral("Missed call"))},
                {QStringLiteral("body"), missedCallBody(name, call.remoteNumber())},
                {QStringLiteral("action"), l10n::tr(QStringLiteral("Call back"))},
                {QStringLiteral("number"), reference}});
    });
}

void DesktopShell::answeredByColleague(const sip::CallInfo& call, std::function<void(bool)> done)
{
    const std::optional<session::PhoneSession> s = m_container->notifier(session::sessionProvider).current();
    if (!s || !s->api)
        return done(false);
    const QString remote = call.remoteNumber();
    s->api->history(s->ownExtensions(), [this, remote, done, alive = alive()](api::ApiResult<api::HistoryPageResult> page) {
        if (alive.expired())
            return;
        // In doubt the user is told.
        done(page && colleagueAnswered(page.value().calls, remote, m_clock->now()));
    });
}

void DesktopShell::onHostNotification(const QString& method, const QString& reference)
{
    if (method != QLatin1String("clicked") && method != QLatin1String("callBack"))
        return;
    const ShellActions actions = m_container->read(shellActionsProvider);
    if (actions.openChatFromMac && actions.openChatFromMac(reference))
        return;
    const auto it = m_missed.constFind(reference);
    // Not one of ours, or of an account that has signed out since: nothing happens.
    if (it == m_missed.constEnd() || it->account.isEmpty() || it->account != currentAccount())
        return;
    if (method == QLatin1String("clicked")) {
        if (actions.showRecents)
            actions.showRecents();
        showWindow();
        return;
    }
    const Missed missed = *it;
    if (platform::holdsServiceCode(missed.number)) {
        // A caller can present any text as a number: a service code called back with one click
        // could change a setting on the phone system. As for a link, it waits on the dial pad.
        const std::optional<sip::CallInfo> current = m_container->read(sip::currentCallProvider);
        if ((!current || current->isEnded()) && actions.editBeforeCalling)
            actions.editBeforeCalling(missed.number);
        showWindow();
        return;
    }
    if (actions.placeCall)
        actions.placeCall(missed.number, missed.lineId);
}

} // namespace kivo::call_ui
