#pragma once
// The About page for QML: starting at login, the update check and the installed version.
// The host is asked once per page opening; answers that come after the page is gone are dropped.
//
//   AboutPageModel { id: about }
//   SettingsSection { visible: about.loginKnown; SettingsRow { trailing: KivoSwitch { checked: about.openAtLogin } } }
#include "core/state/view_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kivo::settings {

class AboutPageModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // False until the host has said whether Kivo starts at login.
    Q_PROPERTY(bool loginKnown READ loginKnown NOTIFY changed)
    Q_PROPERTY(bool openAtLogin READ openAtLogin NOTIFY changed)
    // "<version> (<build>)"; empty until the host answers.
    Q_PROPERTY(QString version READ version NOTIFY changed)
    // The "Check for updates" row's line (English): the daily check of the update feed, or,
    // without a feed, that the software Kivo was installed with brings its updates.
    Q_PROPERTY(QString updatesText READ updatesText CONSTANT)
public:
    explicit AboutPageModel(QObject* parent = nullptr);
    explicit AboutPageModel(state::Container* container, QObject* parent = nullptr);

    bool loginKnown() const { return m_atLogin.has_value(); }
    bool openAtLogin() const { return m_atLogin.value_or(false); }
    QString version() const { return m_version; }
    QString updatesText() const;

    // Shows the new value at once, then what the host says it is.
    Q_INVOKABLE void setOpenAtLogin(bool on);
    // Checks the update feed now; `checked` brings the outcome.
    Q_INVOKABLE void checkForUpdates();

Q_SIGNALS:
    void changed();
    // English, for a toast.
    void checked(const QString& message);

private:
    std::optional<bool> m_atLogin;
    QString m_version;
    int m_generation = 0; // a newer switch drops the answer of an older one
};

} // namespace kivo::settings
