#include "secret_store.h"

#include "session_log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <qt6keychain/keychain.h>

using namespace Qt::Literals::StringLiterals;

namespace kivo::session {

namespace {

// A failed job in words a user can act on. QtKeychain hands on the D-Bus error text as it is
// ("The name org.freedesktop.secrets was not provided by any .service files"), so the usual
// causes are told apart here; an unknown one is logged with its raw text.
void explain(const QKeychain::Job& job, std::function<void(QString)> done)
{
    if (job.error() == QKeychain::AccessDenied || job.error() == QKeychain::AccessDeniedByUser)
        return done(u"The keyring refused access to Kivo's sign-in. Unlock the keyring and try again."_s);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return done(u"No desktop session is running, so Kivo can't reach the keyring (Secret Service) where it keeps "
                     "your sign-in. Start Kivo in a desktop session and try again."_s);
    QDBusMessage ask = QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
        u"org.freedesktop.DBus"_s, u"NameHasOwner"_s);
    ask << u"org.freedesktop.secrets"_s;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [watcher, detail = job.errorString(), done] {
            watcher->deleteLater();
            const QDBusPendingReply<bool> running = *watcher;
            if (running.isValid() && !running.value())
                return done(u"No Secret Service is running (such as GNOME Keyring or KWallet), and Kivo keeps its "
                             "sign-in only there. Start one and try again."_s);
            // The raw text names D-Bus internals: it goes to the log, the user gets what to do.
            qCWarning(sessionLog).noquote() << "the keyring failed:" << detail;
            done(u"The keyring couldn't keep Kivo's sign-in. Unlock or restart the keyring and try again."_s);
        });
}

// QtKeychain reads through libsecret, which asks the keyring to unlock a locked entry and, when
// the user dismisses that prompt, answers as if there were no entry at all. So a "not found"
// is checked with the Secret Service itself: an entry of this key that stays locked is one the
// keyring would not hand over, which must not read as "nothing saved". The search neither
// prompts nor unlocks. The attributes are the ones QtKeychain stores its entries under.
void askWhetherLocked(const QString& service, const QString& key, std::function<void(bool locked)> done)
{
    using Attributes = QMap<QString, QString>;
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return done(false);
    QDBusMessage ask = QDBusMessage::createMethodCall(u"org.freedesktop.secrets"_s, u"/org/freedesktop/secrets"_s,
        u"org.freedesktop.Secret.Service"_s, u"SearchItems"_s);
    ask << QVariant::fromValue(Attributes{{u"user"_s, key}, {u"server"_s, service}});
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, done] {
        watcher->deleteLater();
        const QDBusPendingReply<QList<QDBusObjectPath>, QList<QDBusObjectPath>> found = *watcher;
        if (found.isError())
            qCWarning(sessionLog).noquote() << "could not ask the keyring whether the entry is locked:"
                                            << found.error().message();
        done(found.isValid() && !found.argumentAt<1>().isEmpty());
    });
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service)
    : m_service(std::move(service))
{
}

void KeychainSecretStore::read(const QString& key, std::function<void(SecretResult)> done)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, service = m_service, key, done](QKeychain::Job*) {
        if (job->error() == QKeychain::NoError)
            return done({job->binaryData(), {}});
        if (job->error() != QKeychain::EntryNotFound)
            return explain(*job, [done](QString error) { done({std::nullopt, error}); });
        askWhetherLocked(service, key, [done](bool locked) {
            if (!locked)
                return done({});
            qCWarning(sessionLog) << "the keyring kept Kivo's entry locked (its unlock prompt was dismissed)";
            done({std::nullopt, u"Kivo could not open your saved sign-in."_s});
        });
    });
    job->start();
}

void KeychainSecretStore::write(const QString& key, const QByteArray& value, std::function<void(QString)> done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setBinaryData(value);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done](QKeychain::Job*) {
        if (job->error() != QKeychain::NoError)
            return explain(*job, done);
        done({});
    });
    job->start();
}

void KeychainSecretStore::remove(const QString& key, std::function<void(QString)> done)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done](QKeychain::Job*) {
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
            return explain(*job, done);
        done({});
    });
    job->start();
}

} // namespace kivo::session
