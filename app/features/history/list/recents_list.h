#pragma once
// The Calls list's state: the loaded history run through the filter, the day grouping, the
// merging of repeated calls and the folding of rooms on every change; the kind filter and the
// chosen number; and the paging rules that fill a narrowed list, and the view, by themselves.
#include "core/platform/device_contacts.h"
#include "core/state/container.h"
#include "core/widgets/list_state.h"
#include "recents_entries.h"
#include "recents_rows.h"
#include "features/history/view_fill.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kivo::history {

// A narrowed list loads pages by itself until it holds this many matches...
inline constexpr int narrowedMatchesWanted = 30;
// ...or this many pages are loaded.
inline constexpr int narrowedPageLimit = 12;

struct RecentsSnapshot {
    // Empty: the history holds no call; NoMatch: no call passes and none can come; Rows: the
    // entries, perhaps only the loading row while a narrowed list fills.
    widgets::ListState shown = widgets::ListState::Loading;
    QString error;
    QList<PreparedCall> calls;     // every loaded call
    QList<RecentsEntry> entries;   // positions in `calls`
    qsizetype matches = 0;         // calls that passed the filter
    bool moreToLoad = false;       // the history has a further page
    bool loadingPage = false;
    int pages = 0;
};

class RecentsList {
public:
    // Runs `changed` after each rebuild.
    RecentsList(state::Container& container, std::function<void()> changed);
    ~RecentsList();

    const RecentsSnapshot& snapshot() const { return m_snapshot; }
    const RowContext& context() const { return m_context; }
    const platform::ContactNames& names() const { return *m_names; }

    CallFilter filter() const { return m_filter; }
    const QString& chosenKey() const { return m_chosenKey; }
    bool narrowed() const { return m_filter != CallFilter::all || !m_chosenKey.isEmpty(); }
    // Both at once, as the filter menu hands them over.
    void choose(CallFilter filter, const QString& numberKey);

    // The history's next page (the end of the list came near, or its loading row showed).
    void loadMore();
    // Where the view's end is: `roomBelow` pixels of rows below its bottom edge, negative when
    // the rows end inside the view; the view tells again whenever that moves. The next page
    // loads when the end is near, and again after a page whose calls all merged into rows
    // already shown (nothing moved in the view, so it tells nothing).
    void showEnd(qreal roomBelow);
    // Fetches the history again from its first page.
    void reload();

private:
    void rebuildNames();
    void rebuild();
    // Whether the list loads its next page by itself: a narrowed one until it holds enough
    // matches, and any list while its view's end is near.
    bool fillsNarrowed() const;
    bool fillsView() const;

    state::Container& m_container;
    std::function<void()> m_changed;
    std::vector<state::Subscription> m_subs;
    std::shared_ptr<platform::ContactNames> m_names;
    RowContext m_context;
    RecentsSnapshot m_snapshot;
    CallFilter m_filter = CallFilter::all;
    QString m_chosenKey;
    ViewFill m_fill;
};

} // namespace kivo::history
