#pragma once
// The signed-in devices for QML: this device, the others with their details, the "Add a
// device" row and the "Sign Out" row, and the sign-out requests with their toasts.
//
//   DevicesModel { id: devices; onToast: (text, kind) => KivoKit.showToast(view, L10n.tr(text), ...) }
//   devices.others   // [{id, name, icon, share, kind, second, managed}]
#include "core/api/account_models.h"
#include "core/api/kivo_api.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kivo::settings {

class DevicesModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // False while signed out: the sections show nothing.
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    // The list came (false: only this device, with thisSubtitle as a hint or a failure).
    Q_PROPERTY(bool listed READ listed NOTIFY changed)
    Q_PROPERTY(QString thisName READ thisName NOTIFY changed)
    // Whether thisName is the device's own name (shown as it is), not our "This device".
    Q_PROPERTY(bool thisNamed READ thisNamed NOTIFY changed)
    Q_PROPERTY(QString thisIcon READ thisIcon NOTIFY changed)
    Q_PROPERTY(double thisShare READ thisShare NOTIFY changed)
    Q_PROPERTY(bool hasThis READ hasThis NOTIFY changed)
    // Translated lines.
    Q_PROPERTY(QString thisSubtitle READ thisSubtitle NOTIFY changed)
    Q_PROPERTY(QVariantList others READ others NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(QString addSubtitle READ addSubtitle NOTIFY changed)
    Q_PROPERTY(int othersToSignOut READ othersToSignOut NOTIFY changed)
public:
    explicit DevicesModel(QObject* parent = nullptr);
    explicit DevicesModel(state::Container* container, QObject* parent = nullptr);

    bool signedIn() const { return m_signedIn; }
    bool listed() const { return m_list.has_value(); }
    QString thisName() const { return m_thisName; }
    bool thisNamed() const { return m_thisNamed; }
    QString thisIcon() const { return m_thisIcon; }
    double thisShare() const { return m_thisShare; }
    bool hasThis() const { return m_hasThis; }
    QString thisSubtitle() const { return m_thisSubtitle; }
    QVariantList others() const { return m_others; }
    bool canAdd() const { return m_list && m_list->canAdd; }
    QString addSubtitle() const { return m_addSubtitle; }
    int othersToSignOut() const;

    // The details sheet of a device: {title, message (translated), signOut (bool)}; {} when gone.
    Q_INVOKABLE QVariantMap details(const QString& id) const;
    // Why a device cannot be added now (translated), or "" when the sheet may open.
    Q_INVOKABLE QString addRefusal() const;
    // The ids of the devices now listed: the sheet closes on any other.
    Q_INVOKABLE QStringList knownIds() const;
    // The choices of "Sign Out" with others to sign out: 1 this device, 2 the others.
    Q_INVOKABLE QVariantList signOutChoices() const;
    // The toast of a device that signed in from the add-device sheet (translated).
    Q_INVOKABLE QString signedInText(const QString& name) const;
    Q_INVOKABLE void signOutDevice(const QString& id);
    Q_INVOKABLE void signOutOthers(int count);

Q_SIGNALS:
    void changed();
    // A sign-out request failed: the server's message.
    void failed(const QString& text);
    // The sign-out's wait and its outcome, with the toast's kind for KivoKit.showToast ({busy: true}
    // or {}); the text is translated.
    void toast(const QString& text, const QVariantMap& kind);

private:
    void update();
    void run(std::function<void(api::KivoApi&, api::ApiCallback<api::SignedInDevices>)> request, const QString& busy,
        const QString& done);

    std::optional<api::SignedInDevices> m_list;
    bool m_signedIn = false;
    bool m_hasThis = true;
    QString m_thisName, m_thisIcon, m_thisSubtitle, m_addSubtitle;
    bool m_thisNamed = false;
    double m_thisShare = 0.7;
    QVariantList m_others;
};

} // namespace kivo::settings
