#include "notifications.h"

#include "host_log.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace kivo::host {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kCallBack = QStringLiteral("KIVO_CALL_BACK");
// Reason 2 of NotificationClosed: the user dismissed it.
constexpr uint kDismissedByUser = 2;

QDBusMessage method(const QString& name) { return QDBusMessage::createMethodCall(kService, kPath, kInterface, name); }

// A request is a map of texts; anything else is not a notification we can post.
bool isTextMap(const QVariant& v)
{
    if (v.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap m = v.toMap();
    return std::all_of(m.cbegin(), m.cend(), [](const QVariant& e) { return e.typeId() == QMetaType::QString; });
}

} // namespace

QString notificationBody(const QString& body, bool serverReadsMarkup, int limit)
{
    QString text = body;
    if (text.size() > limit) {
        // Cut where a character ends, so no emoji or combining mark is split in two.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        graphemes.setPosition(limit);
        if (!graphemes.isAtBoundary())
            graphemes.toPreviousBoundary();
        text = text.left(std::max(0, int(graphemes.position()))).trimmed() + QChar(0x2026);
    }
    return serverReadsMarkup ? text.toHtmlEscaped() : text;
}

Notifications::Notifications(channel::BinaryMessenger* messenger, QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_channel(QStringLiteral("kivo/notifications"), messenger)
    , m_bus(std::move(bus))
{
    m_channel.on(QStringLiteral("show"), [this](const QVariant& arg) {
        if (isTextMap(arg))
            show(arg.toMap());
        return QVariant();
    });
    m_channel.on(QStringLiteral("clear"), [this](const QVariant&) {
        closeAll();
        return QVariant();
    });
    // Bound to the service name, so only the server that owns it now is heard: another
    // program cannot fake a click by sending these signals itself.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
        SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
        SLOT(onClosed(uint, uint)));
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { closeAll(true); });
}

Notifications::~Notifications() { closeAll(true); }

void Notifications::show(const QVariantMap& request)
{
    // Which features the server has decides how the text and the button are sent.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(method(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError()) {
            log(QStringLiteral("Kivo: notifications are not allowed (%1)").arg(reply.error().message()));
            return;
        }
        notify(request, reply.value());
    });
}

void Notifications::notify(const QVariantMap& request, const QStringList& capabilities)
{
    const QString title = request.value(QStringLiteral("title")).toString();
    const QString body = request.value(QStringLiteral("body")).toString();
    const QString action = request.value(QStringLiteral("action"), QStringLiteral("Call back")).toString();
    const QString number = request.value(QStringLiteral("number")).toString();
    const QString icon = request.value(QStringLiteral("icon")).toString();
    const bool hasActions = capabilities.contains(QStringLiteral("actions"));

    // Every notification comes with the desktop's default sound for a new message; servers
    // that play none by themselves play it, and none is asked to stay quiet.
    QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("kivo")},
        {QStringLiteral("sound-name"), QStringLiteral("message-new-instant")},
        {QStringLiteral("suppress-sound"), false}};
    const QFileInfo iconFile(icon);
    if (!icon.isEmpty() && iconFile.isAbsolute() && iconFile.isFile() && iconFile.isReadable())
        hints.insert(QStringLiteral("image-path"), QUrl::fromLocalFile(icon).toString());

    // "default" is what the server invokes for a click on the notification itself.
    const QStringList actions{QStringLiteral("default"), QString(), kCallBack, action};
    QDBusMessage call = method(QStringLiteral("Notify"));
    call << QStringLiteral("Kivo") << uint(0) << QStringLiteral("kivo") << title
         << notificationBody(body, capabilities.contains(QStringLiteral("body-markup"))) << actions << hints
         << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, number, hasActions](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            log(QStringLiteral("Kivo: could not show the notification: %1").arg(reply.error().message()));
            return;
        }
        m_open.insert(reply.value(), {number, hasActions});
    });
}

void Notifications::onActionInvoked(uint id, const QString& actionKey)
{
    const auto it = m_open.constFind(id);
    if (it == m_open.constEnd())
        return; // another program's notification
    const QString number = it->number;
    m_open.erase(it);
    // Servers that keep notifications after an action would leave it on screen.
    close(id);
    m_channel.invoke(actionKey == kCallBack ? QStringLiteral("callBack") : QStringLiteral("clicked"), number);
}

void Notifications::onClosed(uint id, uint reason)
{
    const auto it = m_open.constFind(id);
    if (it == m_open.constEnd())
        return;
    const Posted posted = *it;
    m_open.erase(it);
    // A server without actions reports a click on the notification only by closing it.
    if (reason == kDismissedByUser && !posted.serverHasActions)
        m_channel.invoke(QStringLiteral("clicked"), posted.number);
}

void Notifications::close(uint id)
{
    QDBusMessage call = method(QStringLiteral("CloseNotification"));
    call << id;
    m_bus.asyncCall(call);
}

void Notifications::closeAll(bool wait)
{
    QList<QDBusPendingCall> calls;
    for (auto it = m_open.constBegin(); it != m_open.constEnd(); ++it) {
        QDBusMessage call = method(QStringLiteral("CloseNotification"));
        call << it.key();
        calls << m_bus.asyncCall(call, 1000);
    }
    m_open.clear();
    if (wait) {
        for (QDBusPendingCall& c : calls)
            c.waitForFinished();
    }
}

} // namespace kivo::host
