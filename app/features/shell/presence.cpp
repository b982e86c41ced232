/*
 * Holds the presence choices the shell offers and sends a chosen one to the server. Labels and
 * colours are looked up by code in one fixed list, while applyStatus() reads the API client from
 * the container and, after success, has the own status read afresh.
 */
#include "presence.h"

#include "core/data/data_providers.h"
#include "core/session/session_providers.h"
#include "core/widgets/presence.h"

#include <QPointer>

namespace kivo::shell {

const QList<StatusChoice>& statusChoices()
{
    // Each status wears the colour colleagues see it in.
    auto colour = [](const char* code) { return widgets::presenceColor(widgets::statusPresence(QLatin1String(code))); };
    // Built on first use and kept for the whole run, so references into it stay valid.
    static const QList<StatusChoice> choices{
        {QStringLiteral("available"), QStringLiteral("Available"), colour("available")},
        {QStringLiteral("busy"), QStringLiteral("Busy"), colour("busy")},
        {QStringLiteral("dnd"), QStringLiteral("Do not disturb"), colour("dnd")},
        {QStringLiteral("invisible"), QStringLiteral("Appear offline"), colour("invisible")},
    };
    return choices;
}

namespace {
const StatusChoice& choiceOf(const QString& code)
{
    for (const StatusChoice& c : statusChoices()) {
        if (c.code == code)
            return c;
    }
    // The fallback relies on "available" staying first in the list.
    return statusChoices().first();
}
} // namespace

QString statusLabel(const QString& code) { return choiceOf(code).label; }
QColor statusColor(const QString& code) { return choiceOf(code).colour; }

QString PresenceActions::statusEnds(const QString&, qint64) const
{
    // The settings word a presence's end their own way; until they do, no end is shown.
    return {};
}

void PresenceActions::applyStatus(state::Container& container, const QString& code, std::function<void(QString)> done)
{
    const auto client = container.read(session::apiProvider);
    // With no client nothing is sent, but done still runs, so a caller waiting for it can go on.
    if (!client) {
        if (done)
            done({});
        return;
    }
    // The reply can arrive after the container is gone; the guarded pointer then reads as null and
    // only done is called.
    QPointer<state::Container> c(&container);
    client->setStatus(code, 0, [c, done](api::ApiResult<api::Done> r) {
        if (c && r.ok())
            c->invalidate(data::ownStatusProvider);
        if (done)
            done(r.ok() ? QString() : r.error().message());
    });
}

const state::Provider<std::shared_ptr<PresenceActions>> presenceActionsProvider(
    "presenceActions", [](state::Ref&) { return std::make_shared<PresenceActions>(); });

const state::NotifierProvider<OpenSettingsAccount> openSettingsAccountProvider("openSettingsAccount");

} // namespace kivo::shell
