#pragma once
// The Contacts section's list for QML: the colleagues to show (rules in directory_rules.h),
// whether presence is live, the "Available" filter and the search, the load state with what an
// empty list says, and what a row and its menu do. It follows directoryProvider and the session.
//
//   DirectoryModel { id: people }
//   ListView { model: people }      // roles: displayName, username, extension, presence,
//                                   //        avatarVersion, subtitle, canMessage
//   people.call("102"); people.availableOnly = true; people.query = "rez"
//   people.menu("102")              // [{label, icon, action}]; people.run("102", action)
#include "core/api/directory_models.h"
#include "directory_rules.h"
#include "core/state/view_model.h"
#include "core/widgets/list_state.h"

#include <QAbstractListModel>
#include <QJSValue>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

namespace kivo::directory {

class DirectoryModel : public QAbstractListModel, public state::ContainerLink {
    Q_OBJECT
    QML_ELEMENT
    // NoMatch: the search or the "Available" filter hides everyone (`emptyText` says which).
    Q_PROPERTY(kivo::widgets::ListState listState READ listState NOTIFY changed)
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(bool availableOnly READ availableOnly WRITE setAvailableOnly NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // What the list says while it shows no one (English; empty while it shows someone).
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // Someone besides the user is listed before the search and the filter: there is someone to
    // search for.
    Q_PROPERTY(bool searchable READ searchable NOTIFY changed)
public:
    enum Role {
        displayNameRole = Qt::UserRole + 1,
        usernameRole,
        extensionRole,
        presenceRole,
        avatarVersionRole,
        subtitleRole,
        canMessageRole
    };

    explicit DirectoryModel(QObject* parent = nullptr);
    explicit DirectoryModel(state::Container* container, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    widgets::ListState listState() const { return m_listState; }
    QString failure() const { return m_failure; }
    bool live() const { return m_live; }
    bool availableOnly() const { return m_availableOnly; }
    void setAvailableOnly(bool on);
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    int count() const { return int(m_rows.size()); }
    QString emptyIcon() const { return m_empty.icon; }
    QString emptyTitle() const { return m_empty.title; }
    QString emptyText() const { return m_empty.text; }
    bool searchable() const { return m_searchable; }

    // "Try again": the directory is fetched again.
    Q_INVOKABLE void reload();
    // Pull to refresh: fetches the section again and calls `done` (a function, optional) once
    // the answer is in, whether it brought the list or failed.
    Q_INVOKABLE void refresh(const QJSValue& done = QJSValue());
    void refresh(std::function<void()> done);
    // The row menu of the listed colleague with this extension: [{label (English), icon,
    // action}]; none for an extension not listed.
    Q_INVOKABLE QVariantList menu(const QString& extension) const;
    // The menu's title: the name, " · " and the translated "Ext. <extension>".
    Q_INVOKABLE QString menuTitle(const QString& extension) const;
    // Does what a menu entry's `action` asks for the colleague with this extension.
    Q_INVOKABLE void run(const QString& extension, const QString& action);
    // The filter menu's one group: [{label (English), icon (a kit glyph's name), iconColor,
    // selected, availableOnly}]: "Everyone" and "Available".
    Q_INVOKABLE QVariantList filterOptions() const;
    Q_INVOKABLE void call(const QString& extension);
    Q_INVOKABLE void openCaller(const QString& name, const QString& extension);
    Q_INVOKABLE void message(const QString& username);
    // Puts the extension on the clipboard.
    Q_INVOKABLE void copyExtension(const QString& extension);

Q_SIGNALS:
    void changed();
    // A failure's text for an error toast.
    void failed(const QString& text);
    // What an action came to otherwise, in English ("Extension copied"), with the toast's kind
    // for KivoKit.showToast ({}).
    void toast(const QString& text, const QVariantMap& kind);

private:
    void update();
    void refilter();
    const api::Colleague* listed(const QString& extension) const;

    QList<api::Colleague> m_people;
    QList<NameKeys> m_keys;
    QStringList m_own;
    QList<int> m_rows;
    widgets::ListState m_listState = widgets::ListState::Loading;
    bool m_loaded = false;
    bool m_failed = false;
    QString m_failure;
    bool m_live = false;
    bool m_availableOnly = false;
    QString m_query;
    QString m_key;
    EmptyText m_empty;
    bool m_searchable = false;
};

} // namespace kivo::directory
