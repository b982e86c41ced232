#pragma once
// The caller pane's target and how a caller is opened: in the pane while one is mounted (the
// wide layout keeps one), else as a page, which the view on screen pushes when asked.
#include "core/api/call_record.h"
#include "core/state/container.h"

#include <QString>
#include <optional>

namespace kivo::history {

struct CallerTarget {
    std::optional<QString> roomId; // none for a caller
    QString number;
    QString name; // a room's title
    bool named = false;
    std::optional<api::CallRecord> call; // the call to focus
    std::optional<QString> callId;

    // What tells one pane's content from the next: any change starts a fresh page.
    QString identity() const;
    bool operator==(const CallerTarget& o) const { return identity() == o.identity() && name == o.name && named == o.named; }
};

class CallerPaneController : public state::Notifier<std::optional<CallerTarget>> {
public:
    std::optional<CallerTarget> build(state::Ref&) override { return std::nullopt; }
    void show(CallerTarget target) { setState(std::move(target)); }
    void close() { setState(std::nullopt); }
};
extern const state::NotifierProvider<CallerPaneController> callerTargetProvider;

// How many caller panes are mounted.
class MountedCallerPanes : public state::Notifier<int> {
public:
    int build(state::Ref&) override { return 0; }
    void add(int delta) { setState(state() + delta); }
};
extern const state::NotifierProvider<MountedCallerPanes> mountedCallerPanesProvider;

// A caller page to push where no pane is mounted; `serial` counts the requests.
struct CallerPageRequest {
    int serial = 0;
    std::optional<CallerTarget> target;
    bool operator==(const CallerPageRequest& o) const { return serial == o.serial; }
};
class CallerPages : public state::Notifier<CallerPageRequest> {
public:
    CallerPageRequest build(state::Ref&) override { return {}; }
    void request(CallerTarget target) { setState(CallerPageRequest{state().serial + 1, std::move(target)}); }
};
extern const state::NotifierProvider<CallerPages> callerPagesProvider;

void openCaller(state::Container& container, const QString& number, const QString& name, bool named,
    const std::optional<api::CallRecord>& call = std::nullopt);
// A conference room: in the pane while one is mounted, else as a page.
void openRoom(state::Container& container, const QString& roomId, const QString& callId, const QString& title);
// The caller of a call, focused on that call.
void showCallDetails(state::Container& container, const api::CallRecord& call, const QString& name, bool named);

} // namespace kivo::history
