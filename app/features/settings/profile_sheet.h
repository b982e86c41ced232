#pragma once
// The profile block of the account page for QML: the picture with its change and remove
// actions, the display name with its editor's commit, the organisation, and the user's own
// numbers per line, each copied with a click.
//
//   ProfileModel { id: profile; onToast: (text, kind) => ...; onNameMoved: (now, before) => ... }
//   profile.commitName(field.text); profile.usePhoto(fileUrl); profile.copyNumber("0215550")
#include "core/state/view_model.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::settings {

class ProfileModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // False without a session or a profile: the block shows nothing.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString username READ username NOTIFY changed)
    Q_PROPERTY(int avatarVersion READ avatarVersion NOTIFY changed)
    Q_PROPERTY(QString organisation READ organisation NOTIFY changed)
    // [{title, rows: [{kind: "extension" | "number" | "alias", title, number}]}], titles English.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    // A photo upload or removal is running.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit ProfileModel(QObject* parent = nullptr);
    explicit ProfileModel(state::Container* container, QObject* parent = nullptr);

    bool shown() const { return m_shown; }
    QString displayName() const { return m_displayName; }
    QString username() const { return m_username; }
    int avatarVersion() const { return m_avatarVersion; }
    QString organisation() const { return m_organisation; }
    QVariantList sections() const { return m_sections; }
    bool busy() const { return m_busy; }

    // Sends the editor's name when it differs from the current one once trimmed; answers the
    // text the editor is to show (the current name when it was left blank).
    Q_INVOKABLE QString commitName(const QString& typed);
    // A picture file the user picked: made square and uploaded; a file that cannot be read or
    // decoded says so in a toast.
    Q_INVOKABLE void usePhoto(const QUrl& file);
    // Whether the picture picker can open; when it cannot, `failed` says so and nothing opens.
    Q_INVOKABLE bool canPickPhoto();
    Q_INVOKABLE void removePhoto();
    Q_INVOKABLE void copyNumber(const QString& number);

Q_SIGNALS:
    void changed();
    void busyChanged();
    // The session's name changed from `before` to `now`: an editor still showing `before` follows.
    void nameMoved(const QString& now, const QString& before);
    // An action failed; the text is translated.
    void failed(const QString& text);
    // What an action came to otherwise, with the toast's kind for KivoKit.showToast ({} here).
    void toast(const QString& text, const QVariantMap& kind);

private:
    void update();
    void run(std::function<void(std::function<void(std::exception_ptr)>)> action, const QString& done);

    bool m_shown = false;
    bool m_busy = false;
    QString m_displayName, m_username, m_organisation;
    int m_avatarVersion = 0;
    QVariantList m_sections;
};

} // namespace kivo::settings
