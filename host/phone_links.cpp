/*
 * Filters links by scheme and moves them to App over one channel, and reads or changes the
 * desktop's default handlers through xdg-mime. open() sends a link at once when the channel exists
 * and App has called "ready"; otherwise the link joins m_pending, which the answer to "ready"
 * carries away. makeDefault() steps through kSchemes by index, each step started from a callback
 * of the one before, and ends in isDefault(), so App is told the state found afterwards.
 */
#include "phone_links.h"

#include "host_log.h"
#include "xdg_mime.h"

#include <QRegularExpression>

namespace kivo::host {

namespace {
const QStringList kSchemes{QStringLiteral("tel"), QStringLiteral("callto"), QStringLiteral("sip")};

QString handlerType(const QString& scheme) { return QStringLiteral("x-scheme-handler/") + scheme; }
} // namespace

bool isPhoneLink(const QString& link)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const auto m = scheme.match(link);
    // The whole captured scheme is compared, not a prefix: "TEL:123" yields "tel" and passes,
    // while "telephone:123" yields "telephone" and fails.
    return m.hasMatch() && kSchemes.contains(m.captured(1).toLower());
}

PhoneLinks::PhoneLinks(QString desktopId, QObject* parent)
    : QObject(parent)
    , m_desktopId(std::move(desktopId))
{
}

void PhoneLinks::attach(channel::BinaryMessenger* messenger)
{
    m_channel = std::make_unique<HostChannel>(QStringLiteral("kivo/links"), messenger);
    m_channel->on(QStringLiteral("ready"), [this](const QVariant&) {
        m_ready = true;
        // Emptying the queue in the same step that returns it keeps a repeated "ready" from
        // delivering a link twice.
        return QVariant(std::exchange(m_pending, {}));
    });
    m_channel->onAsync(QStringLiteral("isDefault"), [this](const QVariant&, channel::ReplyCallback reply) {
        isDefault([reply](bool yes) { reply(yes); });
    });
    m_channel->onAsync(QStringLiteral("makeDefault"), [this](const QVariant&, channel::ReplyCallback reply) {
        makeDefault(0, std::move(reply));
    });
}

void PhoneLinks::detach()
{
    m_channel.reset();
    // App must say "ready" again on the next channel; otherwise open() would send before a handler
    // is there.
    m_ready = false;
}

void PhoneLinks::open(const QString& link)
{
    if (!isPhoneLink(link)) {
        // Only the scheme: the rest of a link can carry someone's address or token.
        const QString scheme = link.section(QLatin1Char(':'), 0, 0);
        // section() returns the whole text when there is no colon, so the colon is checked before
        // the scheme is logged.
        log(QStringLiteral("Kivo: ignored a link that is not a phone link (%1)")
                .arg(link.contains(QLatin1Char(':')) && scheme.size() < 32 ? scheme : QStringLiteral("no scheme")));
        return;
    }
    if (!m_ready || !m_channel) {
        m_pending << link;
        while (m_pending.size() > kMaxPending)
            m_pending.removeFirst();
        return;
    }
    m_channel->invoke(QStringLiteral("open"), link);
}

void PhoneLinks::isDefault(std::function<void(bool)> answer)
{
    // Kivo is the phone app only when every phone scheme opens it.
    auto left = std::make_shared<int>(int(kSchemes.size()));
    // Both values are shared by the callbacks, which can outlive this call. The countdown starts
    // at the full number, so the answer goes out once, on the last of the three results, whatever
    // their order.
    auto all = std::make_shared<bool>(true);
    for (const QString& scheme : kSchemes) {
        runXdgMime({QStringLiteral("query"), QStringLiteral("default"), handlerType(scheme)}, this,
            [this, left, all, answer](bool ok, const QString& handler, const QString&) {
                if (!ok || handler != m_desktopId)
                    *all = false;
                if (--*left == 0)
                    answer(*all);
            });
    }
}

void PhoneLinks::makeDefault(int index, channel::ReplyCallback reply)
{
    if (index == kSchemes.size()) {
        isDefault([reply](bool yes) { reply(yes); });
        return;
    }
    // One after the other: each run rewrites the same mimeapps.list.
    const QString scheme = kSchemes.at(index);
    const QString type = handlerType(scheme);
    runXdgMime({QStringLiteral("default"), m_desktopId, type}, this,
        [this, index, scheme, type, reply](bool ok, const QString&, const QString& error) {
            if (!ok) {
                log(QStringLiteral("Kivo: could not handle %1: links: %2").arg(scheme, error));
                // One scheme that fails does not stop the others; the final isDefault() decides
                // what App is told.
                makeDefault(index + 1, reply);
                return;
            }
            // xdg-mime reports success even when it could not write the defaults, and the
            // desktop ignores a default whose entry it cannot find: only asking tells.
            runXdgMime({QStringLiteral("query"), QStringLiteral("default"), type}, this,
                [this, index, scheme, error, reply](bool, const QString& handler, const QString&) {
                    if (handler != m_desktopId) {
                        const QString why = !error.isEmpty() ? error
                            : handler.isEmpty()
                            ? QStringLiteral("no application opens them")
                            : QStringLiteral("they still open with %1").arg(handler);
                        log(QStringLiteral("Kivo: could not handle %1: links: %2").arg(scheme, why));
                    }
                    makeDefault(index + 1, reply);
                });
        });
}

} // namespace kivo::host
