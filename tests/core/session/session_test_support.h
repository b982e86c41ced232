#pragma once
// Pieces shared by the session tests: an in-memory credential store (where the keyring itself
// is not the point), a call engine that records what the session asks of it, and waiting.
#include "core/session/secret_store.h"
#include "core/sip/sip_providers.h"

#include <QCoreApplication>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <optional>

namespace kivo::session::test {

class MemorySecretStore : public SecretStore {
public:
    void read(const QString& key, std::function<void(SecretResult)> done) override
    {
        QTimer::singleShot(0, [this, key, done] {
            SecretResult r;
            if (!failWith.isEmpty())
                r.error = failWith;
            else if (entries.contains(key))
                r.value = entries.value(key);
            done(r);
        });
    }
    void write(const QString& key, const QByteArray& value, std::function<void(QString)> done) override
    {
        QTimer::singleShot(0, [this, key, value, done] {
            const QString error = failWith.isEmpty() ? failWritesWith : failWith;
            if (error.isEmpty())
                entries.insert(key, value);
            done(error);
        });
    }
    void remove(const QString& key, std::function<void(QString)> done) override
    {
        QTimer::singleShot(0, [this, key, done] {
            if (failWith.isEmpty())
                entries.remove(key);
            done(failWith);
        });
    }
    QMap<QString, QByteArray> entries;
    QString failWith;       // every operation fails with this text when set
    QString failWritesWith; // only writes fail with this text when set
};

// Records connects and disconnects; the test publishes statuses.
class FakeSipService : public sip::IdleSipService {
public:
    using IdleSipService::IdleSipService;
    void connect(const QList<sip::SipAccount>& accounts) override
    {
        IdleSipService::connect(accounts);
        connected = accounts;
    }
    void report(const sip::SipStatus& s) { publish(s); }
    void setCalls(const QList<sip::CallInfo>& calls) { publishCalls(calls); }
    QList<sip::SipAccount> connected;
};

// A later marker for checks that something queued did NOT happen: an event posted now is
// served after every event posted before it.
inline bool servePostedEvents()
{
    bool served = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { served = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return served; }, 10000);
}

// Runs an operation that reports through a callback and waits for it.
template <class R, class Op>
std::optional<R> wait(Op op, int timeoutMs = 10000)
{
    std::optional<R> out;
    op([&](R r) { out = std::move(r); });
    if (!QTest::qWaitFor([&] { return out.has_value(); }, timeoutMs))
        return std::nullopt;
    return out;
}

} // namespace kivo::session::test
