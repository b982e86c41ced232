#pragma once
// What the home shell follows of other areas: the calls of the call engine, and of areas that
// are built on their own, the inbox's unread feedback and chats, the caller pane of the call
// history and the offer to continue a call from another device. Each of the latter is one
// value here; the area that owns it replaces what builds it, and until then it holds its
// quiet value (no count known, no pane, no offer). Tests and the gallery set them.
#include "home_rules.h"

#include "core/state/container.h"

namespace kivo::shell {

// The call up front and the other calls that have not ended, from the call engine.
struct ShellCalls {
    std::optional<CallFacts> current;
    QList<CallFacts> others;
    bool operator==(const ShellCalls&) const = default;
};

template <class T>
class Held : public state::Notifier<T> {
public:
    T build(state::Ref&) override { return T{}; }
    void set(T value) { this->setState(std::move(value)); }
};

class CallerPane : public state::Notifier<bool> {
public:
    bool build(state::Ref&) override { return false; }
    void open() { setState(true); }
    void close() { setState(false); }
};

extern const state::Provider<ShellCalls> shellCallsProvider;
// The unread feedback recordings and chat messages; none until the list behind them has loaded.
extern const state::NotifierProvider<Held<std::optional<int>>> unreadFeedbackProvider;
extern const state::NotifierProvider<Held<std::optional<int>>> unreadChatProvider;
// Whether the caller pane holds a caller or a room to show.
extern const state::NotifierProvider<CallerPane> callerPaneProvider;
// A call of this account runs on another device and can be continued here.
extern const state::NotifierProvider<Held<bool>> callElsewhereProvider;

} // namespace kivo::shell
