#pragma once
// The numbers the user has called from this device, newest first, per account: each account
// of the device has a history of its own, which no other account sees. It fills itself from the
// shown call: every new outgoing call adds its number once.
//
// The files keep the name and form earlier versions gave them: the first account that keeps a
// history on this device (the one signed in when an earlier version's file was written) has
// dial_history.json, and dial_history_owner.json names it; every other account has
// dial_history_<hash of the account>.json. Each is a JSON array of texts.
#include "core/state/container.h"
#include "core/state/json_store.h"

#include <QSet>
#include <QStringList>
#include <memory>

namespace kivo::audio {

class DialHistory : public state::Notifier<QStringList> {
public:
    static constexpr int limit = 50;

    QStringList build(state::Ref& ref) override;
    // Records a dialled number (trimmed; blank is ignored) and saves the list.
    void add(const QString& number);
    void load();
    void save();

    // The file of the signed-in account's history once it is known; empty while signed out.
    QString filePath() const { return m_file ? m_file->path() : QString(); }
    // Whether the account's file has been read and every write asked for has landed.
    bool settled() const;

private:
    void openFile(const QString& path);

    std::shared_ptr<state::JsonStore> m_owner;
    std::shared_ptr<state::JsonStore> m_file;
    QString m_folder;
    QString m_account;
    bool m_loaded = false;
    quint64 m_generation = 0;
    QSet<QString> m_recorded; // call ids recorded during this run
};

// The name of an account's own file: a hash of its server and lower-cased user name, so the
// name shows nothing of the user and every spelling of the same user finds the same history.
QString dialHistoryAccountKey(const QString& server, const QString& username);

// The application support folder; tests override it.
extern const state::Provider<QString> dialHistoryFolderProvider;
// The signed-in account's key (dialHistoryAccountKey); "" while signed out.
extern const state::Provider<QString> dialHistoryAccountProvider;
extern const state::NotifierProvider<DialHistory> dialHistoryProvider;

} // namespace kivo::audio
