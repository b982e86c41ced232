#pragma once
// The user's own presence as the shell offers it: the four choices with their labels and
// colours, and what the account menu does with one. Setting it and the presence sheet belong
// to the settings; until those are built, this is the one place the shell reaches them.
#include "core/state/container.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

namespace kivo::shell {

struct StatusChoice {
    QString code;
    QString label; // English; views translate it
    QColor colour;
};
// available, busy, dnd, invisible, in this order.
const QList<StatusChoice>& statusChoices();
// Those of "available" for a code that is not known.
QString statusLabel(const QString& code);
QColor statusColor(const QString& code);

// What the account menu asks of the settings. Each call completes with "" or an error text
// (already shown to the user in the settings' own way, or for the caller to show).
class PresenceActions {
public:
    virtual ~PresenceActions() = default;
    // The end text of the user's presence ("" when it has none).
    virtual QString statusEnds(const QString& code, qint64 until) const;
    // Sets the presence on the server (without a time limit) and fetches it again.
    virtual void applyStatus(state::Container& container, const QString& code, std::function<void(QString)> done);
};
extern const state::Provider<std::shared_ptr<PresenceActions>> presenceActionsProvider;

// Set, the settings open on their account page when next shown; they clear it once they have.
class OpenSettingsAccount : public state::Notifier<bool> {
public:
    bool build(state::Ref&) override { return false; }
    void set(bool on) { setState(on); }
};
extern const state::NotifierProvider<OpenSettingsAccount> openSettingsAccountProvider;

} // namespace kivo::shell
