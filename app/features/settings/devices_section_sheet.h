#pragma once
// The add-device sheet for QML: a one-time code from the server as text and as a provisioning
// link, its countdown, a new code once it has expired, and the new device that ends the sheet.
// The code is a credential: it is shown and copied, never logged.
//
//   AddDeviceModel { knownIds: devices.knownIds(); onSignedIn: name => sheet.finish(name) }
#include "core/api/account_models.h"
#include "core/state/clock.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace kivo::settings {

class AddDeviceModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The devices signed in when the sheet opened.
    Q_PROPERTY(QStringList knownIds READ knownIds WRITE setKnownIds NOTIFY knownIdsChanged)
    // "loading", "error", "expired" or "code".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    // The server as a user types it on the connect screen (the link holds the same one).
    Q_PROPERTY(QString address READ address NOTIFY changed)
    // "Expires in 4:05 · works once", translated.
    Q_PROPERTY(QString expires READ expires NOTIFY changed)
public:
    explicit AddDeviceModel(QObject* parent = nullptr);
    explicit AddDeviceModel(state::Container* container, QObject* parent = nullptr);

    QStringList knownIds() const { return m_known; }
    void setKnownIds(const QStringList& ids);
    QString phase() const;
    QString error() const { return m_error.value_or(QString()); }
    QString code() const { return m_code ? m_code->code : QString(); }
    QString link() const { return m_code ? m_code->link() : QString(); }
    QString address() const;
    QString expires() const;

    // Asks for a code (again); the one shown goes.
    Q_INVOKABLE void fetch();
    // Puts the code on the clipboard.
    Q_INVOKABLE void copyCode();

Q_SIGNALS:
    void knownIdsChanged();
    void changed();
    // A device not among knownIds signed in: its name.
    void signedIn(const QString& name);

private:
    void tick();
    void devicesChanged();

    QStringList m_known;
    std::optional<api::AddDeviceCode> m_code;
    std::optional<QString> m_error;
    quint64 m_generation = 0;
    bool m_closed = false;
    std::shared_ptr<state::Timer> m_ticker;
};

} // namespace kivo::settings
