/*
 * Turns the loaded call history into the snapshot that the Calls list shows. Changes in the
 * listened providers, and a new choice of filter or number, end in one full rebuild: prepare the
 * calls, filter them, merge repeats, then fold rooms. The name table is built apart from that and
 * has to exist before a rebuild reads it. After a snapshot is stored the owner is told, and only
 * then may the paging rules ask for another page, whose arrival comes back through the history
 * listener.
 */
#include "recents_list.h"

#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/l10n/preference_providers.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "features/history/history_log.h"


namespace kivo::history {

RecentsList::RecentsList(state::Container& container, std::function<void()> changed)
    : m_container(container)
    , m_changed(std::move(changed))
    , m_fill([this] { return fillsNarrowed() || fillsView(); }, [this] { loadMore(); })
{
    // Names are looked up while a rebuild prepares the calls, so the table must be renewed first;
    // rebuilding alone would keep the old names.
    auto renamed = [this](const auto&) {
        rebuildNames();
        rebuild();
    };
    auto again = [this](const auto&) { rebuild(); };
    m_subs.push_back(m_container.listen(data::directoryProvider, renamed));
    m_subs.push_back(m_container.listen(data::phoneCodesProvider, renamed));
    m_subs.push_back(m_container.listen(platform::deviceContactsProvider, renamed));
    m_subs.push_back(m_container.listen(data::voicemailProvider, again));
    m_subs.push_back(m_container.listen(session::sessionProfileProvider, again));
    m_subs.push_back(m_container.listen(l10n::groupRepeatedCallsProvider, again));
    m_subs.push_back(m_container.listen(data::historyProvider, again));
    // The rebuild dereferences m_names, so the table has to be there first. It also runs the
    // `changed` callback, which is thus called before this constructor has returned to the owner.
    rebuildNames();
    rebuild();
}

RecentsList::~RecentsList() = default;

// Fills the name table in layers: colleagues first, then service codes, then the device's
// contacts. Sources that have not settled add nothing, and their listeners run this again once
// they change.
void RecentsList::rebuildNames()
{
    QMap<QString, QString> names;
    m_context.colleagueExtensions.clear();
    // The values are held here: a pointer into a value read and dropped in one line would dangle.
    const auto directoryValue = m_container.read(data::directoryProvider);
    if (const auto* directory = directoryValue.settled()) {
        for (const api::Colleague& p : directory->people) {
            names.insert(p.extension, p.displayName);
            m_context.colleagueExtensions.insert(p.extension);
        }
    }
    m_context.serviceCodeNames.clear();
    const auto codesValue = m_container.read(data::phoneCodesProvider);
    if (const auto* codes = codesValue.settled())
        m_context.serviceCodeNames = serviceCodeNames(*codes);
    // A phone code wins where a colleague's extension gives the same key.
    for (auto it = m_context.serviceCodeNames.cbegin(); it != m_context.serviceCodeNames.cend(); ++it)
        names.insert(it.key(), l10n::tr(it.value()));
    const auto contacts = m_container.read(platform::deviceContactsProvider);
    const platform::DeviceContacts* device = contacts.settled();
    // A new table is made instead of changing the old one, so a lookup that still shares the old
    // table is not disturbed.
    m_names = std::make_shared<platform::ContactNames>(
        platform::withDeviceContacts(std::move(names), device ? *device : platform::DeviceContacts::empty()));
}

// Works on the calls already loaded. An empty key stands for all numbers, and the rebuild may go
// on to load pages if the new choice has too few matches.
void RecentsList::choose(CallFilter filter, const QString& numberKey)
{
    m_filter = filter;
    m_chosenKey = numberKey;
    qCDebug(historyLog) << "calls filter" << callFilterLabel(filter) << numberKey;
    rebuild();
}

// Only asks for the page; the rows change when the history provider reports the new value.
void RecentsList::loadMore()
{
    m_container.notifier(data::historyProvider).loadMore();
}

void RecentsList::showEnd(qreal roomBelow)
{
    m_fill.showEnd(roomBelow);
}

void RecentsList::reload()
{
    m_container.invalidate(data::historyProvider);
}

// Works out a whole new snapshot from the providers' current values and swaps it in at the end, so
// readers never see one half filled.
void RecentsList::rebuild()
{
    const data::HistoryValue history = m_container.read(data::historyProvider);
    const session::SessionProfile session = m_container.read(session::sessionProfileProvider);
    m_context.profile.reset();
    if (session.profile())
        m_context.profile = *session.profile();
    const auto voicemail = m_container.read(data::voicemailProvider);
    m_context.voicemail = voicemail.settled() ? std::optional(*voicemail.settled()) : std::nullopt;

    RecentsSnapshot s;
    const api::HistoryPage* page = history.settled();
    // Without a settled page there are no calls to show, just the state and the error. Returning
    // here also leaves out the automatic paging.
    if (!page) {
        s.shown = widgets::listStateOf(history, true);
        s.error = history.errorMessage();
        m_snapshot = std::move(s);
        m_changed();
        return;
    }
    s.moreToLoad = page->nextOffset.has_value();
    s.loadingPage = page->loading;
    s.pages = page->page;
    // The lambda takes its own share of the table, which keeps that table alive even if m_names is
    // replaced.
    const auto names = m_names;
    s.calls = prepareCalls(page->calls, [names](const QString& number) { return (*names)[number]; });

    const CallQuery query{m_filter, choiceWithKey(numberChoices(m_context.profile), m_chosenKey), {}};
    const QList<qsizetype> passing = filterCalls(s.calls, query, m_context.profile);
    s.matches = passing.size();
    const bool merge = m_container.read(l10n::groupRepeatedCallsProvider);
    s.entries = collapseRooms(s.calls, mergeRepeatedCalls(s.calls, passing, merge));

    // No match is reported for a narrowed list only at the end of the history. With zero missed
    // calls so far and a further page to come, the list keeps its rows state, so that the loading
    // row can show.
    s.shown = widgets::listStateOf(history, s.calls.isEmpty() && !s.moreToLoad,
        passing.isEmpty() && (!s.moreToLoad || !narrowed()));
    // Where the view's end is now, the view tells once it has laid out the new rows.
    if (s.entries.size() != m_snapshot.entries.size())
        m_fill.rowsChanged();
    // Compared with the old snapshot, so this must come before the move below.
    if (s.entries.size() != m_snapshot.entries.size() || s.moreToLoad != m_snapshot.moreToLoad)
        qCDebug(historyLog).noquote() << "calls list" << s.entries.size() << "rows of" << s.calls.size() << "calls,"
                                      << (s.moreToLoad ? "more to load" : "the end");
    // The order matters: the callback reads the new snapshot, and the paging rules test it too, so
    // both have to run after it is stored.
    m_snapshot = std::move(s);
    m_changed();
    m_fill.fill();
}

// With 29 matches on 11 pages another page is loaded; at 30 matches, or at 12 pages, this rule
// stops. The page limit keeps a rare kind of call from pulling in the whole history.
bool RecentsList::fillsNarrowed() const
{
    const RecentsSnapshot& s = m_snapshot;
    return narrowed() && s.moreToLoad && !s.loadingPage && s.matches < narrowedMatchesWanted
        && s.pages < narrowedPageLimit;
}

bool RecentsList::fillsView() const
{
    // Narrowed or not: once a narrowed list holds its first matches, scrolling brings the older.
    const RecentsSnapshot& s = m_snapshot;
    // A page already on its way blocks a second request; the rebuild that follows its arrival
    // tests this again.
    return s.moreToLoad && !s.loadingPage && m_fill.endNear();
}

} // namespace kivo::history
