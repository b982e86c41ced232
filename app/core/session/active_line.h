#pragma once
// The line and caller ID that new calls are placed with, remembered across starts in
// active_line.json; the lines with their registration state; and the line and caller ID a
// call of the history came in on or went out with, so that a call-back uses the same number.
#include "core/api/profile.h"
#include "core/session/session_store.h"
#include "core/state/container.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace kivo::session {

struct Sender {
    api::PhoneLine line;
    std::optional<api::CallerId> callerId;

    QString dialTarget(const QString& number) const;
    // The caller ID's number; without one, the line's number, else its extension.
    QString shown() const;
};

class ActiveLine : public state::Notifier<std::optional<Sender>> {
public:
    std::optional<Sender> build(state::Ref& ref) override;
    void select(const api::PhoneLine& line, const std::optional<api::CallerId>& callerId);

    // The choice for these registrable lines given what is remembered (pure).
    static std::optional<Sender> choose(const QList<api::PhoneLine>& registrable, std::optional<int> line,
        const std::optional<QString>& caller);

private:
    void load();

    std::optional<int> m_line;
    std::optional<QString> m_caller;
    bool m_loaded = false;
    QList<api::PhoneLine> m_registrable;
    std::shared_ptr<SessionStore> m_store;
};

// Kept for the life of the app.
extern const state::NotifierProvider<ActiveLine> activeLineProvider;

struct LineState {
    api::PhoneLine line;
    bool registered = false;
};
// Every registrable line of the profile, in order, with whether the engine has it registered.
extern const state::Provider<QList<LineState>> linesProvider;

// (caller ID or none, line id) of the call of `extension` made with `serviceCode` or received
// on `did`; none when nothing matches.
std::optional<std::pair<std::optional<api::CallerId>, int>> senderFor(const std::optional<api::PhoneProfile>& profile,
    const QString& extension, const std::optional<QString>& serviceCode, const std::optional<QString>& did = std::nullopt);

} // namespace kivo::session
