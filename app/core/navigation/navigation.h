#pragma once
// The navigation state of the signed-in window: the section shown and where the settings
// panel goes back to, the minimised-call flag, requests to open the search, dial characters
// typed anywhere, the dial pad's keyboard focus, and reloading a section's data. Screens of
// other areas move the user around only through these operations.
#include "core/state/container.h"

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kivo::navigation {

// Declared in this order on purpose: views pick their labels and icons by the index.
enum class AppSection { keypad, recents, contacts, voicemail, settings };
constexpr int kSectionCount = 5;

// "AppSection.recents" and so on.
QString toText(AppSection section);
std::optional<AppSection> sectionAt(int index);

// The current section; the back target is a field beside it that watchers do not follow.
class SectionController : public state::Notifier<AppSection> {
public:
    AppSection build(state::Ref&) override { return AppSection::recents; }
    // Leaving the settings never overwrites the back target, so back from the settings panel
    // returns to where the user was before opening it.
    void show(AppSection section);
    void back() { setState(m_back); }
    AppSection backTarget() const { return m_back; }

private:
    AppSection m_back = AppSection::recents;
};

// Screens set it back to false before they bring something to the front; nothing on the
// desktop ever sets it to true (the call page never shrinks here).
class CallMinimized : public state::Notifier<bool> {
public:
    bool build(state::Ref&) override { return false; }
    void restore() { setState(false); }
};

// Only changes of the counter mean something: each one asks the shell to open the search.
class SearchRequest : public state::Notifier<int> {
public:
    int build(state::Ref&) override { return 0; }
    void open() { setState(state() + 1); }
};

// Only changes of the counter mean something: each asks the shell to close what lies over its
// sections (the caller pane, sheets, pushed pages), so that what comes next is seen.
class UncoverRequest : public state::Notifier<int> {
public:
    int build(state::Ref&) override { return 0; }
    void request() { setState(state() + 1); }
};

// Dial characters typed anywhere in the window: for the dial pad, or, while a call is up, for
// the call's keypad (each has a provider of its own). Every listener hears every character;
// once closed, nothing more is sent.
class DialerInput : public QObject {
    Q_OBJECT
public:
    void add(const QString& character);
    void close() { m_closed = true; }
    bool closed() const { return m_closed; }

Q_SIGNALS:
    void input(const QString& character);

private:
    bool m_closed = false;
};

// The keyboard focus of the dial pad's number field: the field that owns it takes the focus
// whenever someone asks for it.
class FocusNode : public QObject {
    Q_OBJECT
public:
    explicit FocusNode(QString debugLabel)
        : m_label(std::move(debugLabel))
    {
    }
    const QString& debugLabel() const { return m_label; }
    void requestFocus() { Q_EMIT focusRequested(); }

Q_SIGNALS:
    void focusRequested();

private:
    QString m_label;
};

// None of these is ever disposed: each lives from its first use for the life of the container.
extern const state::NotifierProvider<SectionController> sectionProvider;
extern const state::NotifierProvider<CallMinimized> callMinimizedProvider;
extern const state::NotifierProvider<SearchRequest> searchRequestProvider;
extern const state::NotifierProvider<UncoverRequest> uncoverRequestProvider;
extern const state::Provider<std::shared_ptr<DialerInput>> dialerInputProvider;
extern const state::Provider<std::shared_ptr<DialerInput>> callKeypadInputProvider;
extern const state::Provider<std::shared_ptr<FocusNode>> dialerFocusProvider;

// Fetches a section's data again and calls `done` once it is back: null, or the data
// provider's own error. The keypad and the settings have nothing to fetch and are done at once.
// The Inbox is done once its voicemail list is back; what else it holds (reloadAlsoInbox) is
// asked for then, without waiting.
using ReloadDone = std::function<void(std::exception_ptr)>;
void reloadSection(state::Container& container, AppSection section, ReloadDone done = {});

// What reloading the Inbox fetches after its voicemail list: data the Inbox's own area holds
// (the feedback recordings), which the root binds. Until bound, nothing more.
using InboxReload = std::function<void(state::Container&)>;
extern const state::Provider<InboxReload> reloadAlsoInboxProvider;

// Invalidates `p` and calls `done` with null, or the provider's error, once the value of the new
// build is no longer loading. A caller that is already waiting on an earlier reload sees the same
// new value.
template <class P>
void refetch(state::Container& c, const P& p, ReloadDone done)
{
    // Listening reads the provider, which builds it again at once: what the listener sees
    // from here on belongs to the new fetch.
    c.invalidate(p);
    auto sub = std::make_shared<state::Subscription>();
    auto finished = std::make_shared<bool>(false);
    auto settle = [sub, finished, done](const typename P::Value& v) {
        if (*finished || v.isLoading())
            return;
        *finished = true;
        sub->close();
        if (done)
            done(v.hasError() ? v.error() : nullptr);
    };
    *sub = c.listen(p, settle);
    // A build that had its answer at once (signed out) is already settled.
    if (!*finished)
        settle(c.read(p));
}

} // namespace kivo::navigation
