#pragma once
// One open global search: it follows the loaded data (the directory, the history, voicemail,
// the phone codes' names) and the lookups of its current text (a call by its call ID, the
// server's history search) for as long as it lives, and keeps the groups of the text up to
// date. Nothing of it survives the search's closing.
#include "search_rules.h"

#include "core/state/container.h"

#include <functional>
#include <memory>

namespace kivo::shell {

// What choosing a row does. The areas that own the targets bind them; an empty one does
// nothing.
struct SearchActions {
    std::function<void(const QString& number)> placeCall;
    std::function<void(const QString& number, const QString& name, bool named)> openCaller;
    std::function<void(const api::CallRecord& call, const QString& name, bool named)> showCallDetails;
    // How many caller panes are mounted: with one, a chosen caller shows there and the search
    // closes; without, the caller's page covers the search. Left empty, the search's own form
    // tells (the wide layout, where the dialog opens, keeps its pane mounted).
    std::function<int()> mountedCallerPanes;
    // The caller and call targets show under the search (the dial pad stands in for them until
    // they have screens of their own): a chosen caller or call always closes the search.
    bool callerUnderSearch = false;
    std::function<void(const QString& id)> openChat;
    std::function<void(const QString& id)> openVoicemail;
    std::function<void(const QString& id)> openFeedback;
};
extern const state::Provider<SearchActions> searchActionsProvider;
// The actions of the areas the shell itself uses; the root adds the chat area's to them.
SearchActions shellSearchActions(state::Container& container);
// The conversations the search looks through, and whether their list is still loading (the
// search then says it is searching); the chat area binds it (none until then).
struct SearchChats {
    QList<search::ChatItem> items;
    bool loading = false;
};
extern const state::Provider<SearchChats> searchChatsProvider;

// The feedback recordings the search looks through, from the area that loads them; none until
// it binds them. Their loading never holds the search up: only a whole share id finds one.
extern const state::Provider<QList<search::FeedbackItem>> searchFeedbackProvider;

class SearchSession {
public:
    SearchSession(state::Container& container, std::function<void()> changed);
    ~SearchSession();

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    const QList<search::Group>& groups() const { return m_groups; }
    // Rows in display order, across the groups.
    int rowCount() const { return m_rowCount; }
    const search::Row* row(int index) const;
    // Some source of a non-empty text is still loading.
    bool loading() const { return m_loading; }

    // The row's tap; true when the search should close. `paneByForm`: whether a caller pane is
    // mounted, as far as the search's form can tell.
    bool choose(int index, bool paneByForm = false);
    // The row's call button; the search closes first.
    void call(int index);

private:
    struct Watch;
    void follow();
    void followQuery();
    void refresh();

    state::Container& m_container;
    std::function<void()> m_changed;
    std::unique_ptr<Watch> m_watch;
    QString m_text;
    QList<search::Group> m_groups;
    int m_rowCount = 0;
    bool m_loading = false;
};

} // namespace kivo::shell
