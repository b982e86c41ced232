#pragma once
// The Contacts section's list for QML: the colleagues to show (rules in directory_rules.h),
// whether presence is live, the "Available" filter and the search, the load state, and what a
// row does. It follows directoryProvider and the session.
//
//   DirectoryModel { id: people }
//   ListView { model: people }      // roles: displayName, username, extension, presence,
//                                   //        avatarVersion, subtitle
//   people.call("102"); people.availableOnly = true; people.query = "rez"
#include "core/api/directory_models.h"
#include "directory_rules.h"
#include "core/state/container.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kivo::directory {

class DirectoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // "loading" (first load), "failed" (no list yet), "empty" (no one to show), "list".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(bool offersAvailable READ offersAvailable NOTIFY changed)
    Q_PROPERTY(bool availableOnly READ availableOnly WRITE setAvailableOnly NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    enum Role { displayNameRole = Qt::UserRole + 1, usernameRole, extensionRole, presenceRole, avatarVersionRole, subtitleRole };

    explicit DirectoryModel(QObject* parent = nullptr);
    explicit DirectoryModel(state::Container* container, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString phase() const { return m_phase; }
    QString failure() const { return m_failure; }
    bool live() const { return m_live; }
    bool offersAvailable() const;
    bool availableOnly() const { return m_availableOnly; }
    void setAvailableOnly(bool on);
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    int count() const { return int(m_rows.size()); }

    // Refresh and "Try again": the directory is fetched again.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void call(const QString& extension);
    Q_INVOKABLE void openCaller(const QString& name, const QString& extension);
    Q_INVOKABLE void message(const QString& username);
    // Puts the extension on the clipboard.
    Q_INVOKABLE void copyExtension(const QString& extension);

Q_SIGNALS:
    void changed();
    // A failure's text for an error toast.
    void failed(const QString& message);

private:
    void update();
    void refilter();

    state::Container* m_container;
    std::vector<state::Subscription> m_subs;
    QList<api::Colleague> m_people;
    QList<NameKeys> m_keys;
    QStringList m_own;
    QList<int> m_rows;
    QString m_phase = QStringLiteral("loading");
    QString m_failure;
    bool m_live = false;
    bool m_availableOnly = false;
    QString m_query;
    QString m_key;
};

} // namespace kivo::directory
