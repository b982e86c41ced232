#pragma once
// The numbers the user has called from this device, newest first, kept in
// dial_history.json. It fills itself from the shown call: every new outgoing call adds its
// number once.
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

private:
    std::shared_ptr<state::JsonStore> m_file;
    QSet<QString> m_recorded; // call ids recorded during this run
};

// dial_history.json in the application support folder; tests override it.
extern const state::Provider<std::shared_ptr<state::JsonStore>> dialHistoryFileProvider;
extern const state::NotifierProvider<DialHistory> dialHistoryProvider;

} // namespace kivo::audio
