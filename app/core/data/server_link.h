#pragma once
// Whether the signed-in session's server can be reached: every request of the session's client
// and every attempt of its event stream tells. While it cannot, `problem` says why in the
// client's own words ("Could not reach https://... (Connection refused)."), which the screens
// show; the first answer from the server clears it. A new session starts out reachable.
#include "core/state/container.h"

#include <QString>

namespace kivo::data {

struct ServerLink {
    bool reachable = true;
    QString problem; // empty while reachable
    bool operator==(const ServerLink&) const = default;
};

class ServerLinkState : public state::Notifier<ServerLink> {
public:
    ServerLink build(state::Ref& ref) override;
    // The server answered (or a request or stream attempt went unanswered, with why).
    void reached(bool answered, const QString& problem);
};

extern const state::NotifierProvider<ServerLinkState> serverLinkProvider;

} // namespace kivo::data
