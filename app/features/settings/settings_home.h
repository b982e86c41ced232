#pragma once
// The settings home list for QML: the account card, the page rows with the Connection badge,
// a page others asked for, and signing this device out.
//
//   SettingsHomeModel { id: home }
//   Repeater { model: home.pages  /* {id, title, icon, colour, badge} */ }
//   onRequestedPageChanged: if (home.requestedPage !== "") open(home.takeRequest())
#include "core/state/view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::settings {

class SettingsHomeModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString username READ username NOTIFY changed)
    Q_PROPERTY(int avatarVersion READ avatarVersion NOTIFY changed)
    // Translated.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QVariantList pages READ pages NOTIFY changed)
    Q_PROPERTY(QString requestedPage READ requestedPage NOTIFY requestedPageChanged)
public:
    explicit SettingsHomeModel(QObject* parent = nullptr);
    explicit SettingsHomeModel(state::Container* container, QObject* parent = nullptr);

    bool signedIn() const { return m_signedIn; }
    QString displayName() const { return m_displayName; }
    QString username() const { return m_username; }
    int avatarVersion() const { return m_avatarVersion; }
    QString subtitle() const { return m_subtitle; }
    QVariantList pages() const { return m_pages; }
    QString requestedPage() const { return m_requested; }

    // The title, icon and colour of a page ({} for none).
    Q_INVOKABLE QVariantMap page(const QString& id) const;
    // The page asked for, which is then no longer asked for.
    Q_INVOKABLE QString takeRequest();
    // Ends the session (after the view's confirmation).
    Q_INVOKABLE void signOut();

Q_SIGNALS:
    void changed();
    void requestedPageChanged();

private:
    void update();

    bool m_signedIn = false;
    QString m_displayName, m_username, m_subtitle, m_requested;
    int m_avatarVersion = 0;
    QVariantList m_pages;
};

} // namespace kivo::settings
