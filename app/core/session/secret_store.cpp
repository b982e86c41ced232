#include "secret_store.h"

#include <qt6keychain/keychain.h>

namespace kivo::session {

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
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done](QKeychain::Job*) {
        SecretResult r;
        if (job->error() == QKeychain::NoError)
            r.value = job->binaryData();
        else if (job->error() != QKeychain::EntryNotFound)
            r.error = job->errorString();
        done(r);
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
        done(job->error() == QKeychain::NoError ? QString() : job->errorString());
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
        const bool fine = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
        done(fine ? QString() : job->errorString());
    });
    job->start();
}

} // namespace kivo::session
