/*
 * Turns the text of one open search into rows and acts on the row chosen. Source changes and new
 * text both end in refresh(), which reads the sources again, rebuilds the groups from scratch and
 * then tells the owner through its callback. Watch carries what must last between refreshes: the
 * subscriptions, the two lookup keys and the prepared indexes, which a listener drops before
 * refreshing so that they are made anew. Choosing or calling uses the actions as their provider
 * gives them at that moment.
 */
#include "search_session.h"

#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/l10n/translation.h"
#include "core/platform/device_contacts.h"
#include "core/session/session_providers.h"
#include "core/data/number_key.h"
#include "features/calls/place_call.h"
#include "home_sources.h"
#include "core/navigation/navigation.h"

#include <QRegularExpression>

namespace kivo::shell {

using navigation::AppSection;
using navigation::sectionProvider;

SearchActions shellSearchActions(state::Container& container)
{
    // The lambdas below live on in the returned actions, so they hold the container by pointer and
    // it must outlive them.
    state::Container* c = &container;
    SearchActions a;
    a.placeCall = [c](const QString& number) { calls::placeCall(*c, number); };
    // Until callers and calls have screens of their own, choosing one opens what exists: the
    // dial pad with the number, under the search, which closes.
    auto editNumber = [c](const QString& number) {
        // A number with no Latin digit, such as "anonymous", is handed on as an empty string.
        static const QRegularExpression digit(QStringLiteral("[0-9]"));
        calls::editBeforeCalling(*c, number.contains(digit) ? number : QString());
    };
    a.openCaller = [editNumber](const QString& number, const QString&, bool) { editNumber(number); };
    a.showCallDetails = [editNumber](const api::CallRecord& call, const QString&, bool) { editNumber(call.number); };
    a.callerUnderSearch = true;
    auto showInbox = [c](const QString&) { c->notifier(sectionProvider).show(AppSection::voicemail); };
    a.openChat = showInbox;
    a.openVoicemail = showInbox;
    a.openFeedback = showInbox;
    return a;
}

const state::Provider<SearchActions> searchActionsProvider(
    "searchActions", [](state::Ref& ref) { return shellSearchActions(ref.container()); });

const state::Provider<SearchChats> searchChatsProvider("searchChats", [](state::Ref&) { return SearchChats{}; });

const state::Provider<QList<search::FeedbackItem>> searchFeedbackProvider(
    "searchFeedback", [](state::Ref&) { return QList<search::FeedbackItem>(); });

struct SearchSession::Watch {
    std::vector<state::Subscription> sources;
    state::Subscription callById;
    state::Subscription historySearch;
    std::optional<QString> callId;
    std::optional<QString> searchDigits;
    // The names of numbers, built again when the directory, the phone codes or the device's
    // contacts change.
    std::shared_ptr<const platform::ContactNames> names;
    // The prepared directory and history, made again when theirs or the names change.
    std::shared_ptr<const search::PeopleIndex> people;
    std::shared_ptr<const search::CallIndex> history;
};

// The refresh in here already runs the callback, before the constructor has returned, so the
// callback must not count on the owner's pointer to this session being set.
SearchSession::SearchSession(state::Container& container, std::function<void()> changed)
    : m_container(container)
    , m_changed(std::move(changed))
    , m_watch(std::make_unique<Watch>())
{
    follow();
    refresh();
}

// Defined here because the unique_ptr needs the complete Watch to delete it, and the header only
// declares that type.
SearchSession::~SearchSession() = default;

void SearchSession::follow()
{
    auto again = [this](const auto&) { refresh(); };
    // The call index stores names, so it has to go together with the names map. The resets come
    // before refresh(), which rebuilds only what is null and would otherwise keep the old entries.
    auto renamed = [this](const auto&) {
        m_watch->names.reset();
        m_watch->people.reset();
        m_watch->history.reset();
        refresh();
    };
    // New calls leave the names and the colleagues as they were, so only the call index is
    // dropped.
    auto recalled = [this](const auto&) {
        m_watch->history.reset();
        refresh();
    };
    auto& subs = m_watch->sources;
    subs.push_back(m_container.listen(data::directoryProvider, renamed));
    subs.push_back(m_container.listen(data::phoneCodesProvider, renamed));
    subs.push_back(m_container.listen(platform::deviceContactsProvider, renamed));
    subs.push_back(m_container.listen(data::historyProvider, recalled));
    subs.push_back(m_container.listen(data::voicemailProvider, again));
    subs.push_back(m_container.listen(searchChatsProvider, again));
    subs.push_back(m_container.listen(searchFeedbackProvider, again));
    subs.push_back(m_container.listen(session::sessionProfileProvider, again));
}

void SearchSession::followQuery()
{
    const search::Query q = search::makeQuery(m_text);
    const std::optional<QString> id = search::callIdOf(m_text);
    // The lookup is subscribed again only when the ID itself changes; spaces typed around the same
    // ID keep the running one.
    if (id != m_watch->callId) {
        m_watch->callId = id;
        m_watch->callById = id ? m_container.listen(data::callByIdProvider(*id), [this](const auto&) { refresh(); })
                               : state::Subscription();
    }
    const std::optional<QString> digits = search::historySearchOf(q);
    // The same for the digits: going from "12" to "123" starts a search for "123", and going back
    // to "12" replaces it with an empty subscription.
    if (digits != m_watch->searchDigits) {
        m_watch->searchDigits = digits;
        m_watch->historySearch = digits
            ? m_container.listen(data::historySearchProvider(*digits), [this](const auto&) { refresh(); })
            : state::Subscription();
    }
}

void SearchSession::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Comes before refresh(), which reads the lookups by the ID and digits stored here.
    followQuery();
    refresh();
}

void SearchSession::refresh()
{
    const search::Query q = search::makeQuery(m_text);
    search::Sources s;
    bool loading = false;

    const auto directory = m_container.read(data::directoryProvider);
    loading |= directory.isLoading();
    if (const auto* d = directory.settled())
        s.people = d->people;
    const auto contacts = m_container.read(platform::deviceContactsProvider);
    loading |= contacts.isLoading();

    // Later inserts replace earlier ones: if a colleague has extension 101 and a named phone code
    // is also 101, the code's name wins. The device's contacts are merged in last.
    if (!m_watch->names) {
        QMap<QString, QString> names;
        for (const api::Colleague& p : s.people)
            names.insert(p.extension, p.displayName);
        const auto codesValue = m_container.read(data::phoneCodesProvider);
        if (const auto* codes = codesValue.settled()) {
            for (const api::PhoneCode& c : *codes) {
                // An unnamed code must not blank out a colleague's name already stored under the
                // same number.
                if (c.name.isEmpty())
                    continue;
                names.insert(c.code, l10n::tr(c.name));
                names.insert(c.dial, l10n::tr(c.name));
            }
        }
        const platform::DeviceContacts* device = contacts.settled();
        m_watch->names = std::make_shared<const platform::ContactNames>(
            platform::withDeviceContacts(std::move(names), device ? *device : platform::DeviceContacts::empty()));
    }
    // The lambda shares ownership of the map, so it stays usable after a listener resets the one
    // in Watch.
    s.nameOf = [names = m_watch->names](const QString& number) { return (*names)[number]; };
    // A number without digits has no party key; it stays one row per spelling.
    s.numberKey = [](const QString& number) {
        // Without this fallback, numbers with an empty key would share it and count as one caller.
        QString key = data::numberKey(number);
        return key.isEmpty() ? number : key;
    };

    if (const auto& session = m_container.read(session::sessionProfileProvider).session)
        s.ownExtension = session->extension();

    const auto history = m_container.read(data::historyProvider);
    loading |= history.isLoading();
    if (const auto* page = history.settled())
        s.history = page->calls;
    // Built from the lists just read. On a plain keystroke both indexes are still there and are
    // reused, which keeps typing from folding the whole data again.
    if (!m_watch->people)
        m_watch->people = std::make_shared<const search::PeopleIndex>(search::indexPeople(s.people));
    if (!m_watch->history)
        m_watch->history = std::make_shared<const search::CallIndex>(search::indexCalls(s.history, s.nameOf, s.numberKey));
    s.peopleIndex = m_watch->people;
    s.historyIndex = m_watch->history;
    const SearchChats chats = m_container.read(searchChatsProvider);
    loading |= chats.loading;
    s.chats = chats.items;
    const auto voicemail = m_container.read(data::voicemailProvider);
    loading |= voicemail.isLoading();
    if (const auto* v = voicemail.settled())
        s.voicemail = *v;
    s.feedback = m_container.read(searchFeedbackProvider);

    if (m_watch->callId) {
        const auto found = m_container.read(data::callByIdProvider(*m_watch->callId));
        loading |= found.isLoading();
        if (const auto* call = found.settled())
            s.callById = *call;
    }
    if (m_watch->searchDigits) {
        const auto found = m_container.read(data::historySearchProvider(*m_watch->searchDigits));
        loading |= found.isLoading();
        if (const auto* calls = found.settled())
            s.historySearch = *calls;
    }

    m_groups = search::searchGroups(q, s);
    m_rowCount = 0;
    for (const search::Group& g : m_groups)
        m_rowCount += int(g.rows.size());
    // With an empty query nothing is being searched, so sources still on their way do not count as
    // loading.
    m_loading = !q.empty() && loading;
    if (m_changed)
        m_changed();
}

// Walks the groups, taking off each one's size: with groups of 6 and 3 rows, index 7 becomes 1,
// the second row of the second group. The pointer is good only until the next refresh replaces the
// groups.
const search::Row* SearchSession::row(int index) const
{
    if (index < 0)
        return nullptr;
    for (const search::Group& g : m_groups) {
        if (index < g.rows.size())
            return &g.rows[index];
        index -= int(g.rows.size());
    }
    return nullptr;
}

bool SearchSession::choose(int index, bool paneByForm)
{
    const search::Row* r = row(index);
    if (!r)
        return false;
    const search::Row chosen = *r; // the action may change the groups
    const SearchActions a = m_container.read(searchActionsProvider);
    auto run = [](const auto& f, auto&&... args) {
        if (f)
            f(args...);
    };
    switch (chosen.kind) {
    case search::RowKind::contact:
    case search::RowKind::call: {
        // Worked out before the action runs, since the action may itself change which panes are
        // mounted. The flag decides first, then the pane count if it is bound, and the form's own
        // word only when it is not.
        const bool mounted = a.callerUnderSearch || (a.mountedCallerPanes ? a.mountedCallerPanes() > 0 : paneByForm);
        if (chosen.kind == search::RowKind::contact)
            run(a.openCaller, chosen.callNumber, chosen.title, true);
        else if (chosen.call)
            run(a.showCallDetails, *chosen.call, chosen.title, chosen.named);
        return mounted;
    }
    case search::RowKind::chat:
        run(a.openChat, chosen.id);
        return true;
    case search::RowKind::voicemail:
        run(a.openVoicemail, chosen.id);
        return true;
    case search::RowKind::feedback:
        run(a.openFeedback, chosen.id);
        return true;
    }
    return false;
}

void SearchSession::call(int index)
{
    const search::Row* r = row(index);
    if (!r || r->callNumber.isEmpty())
        return;
    // Copied first, because placing the call may trigger a refresh that leaves the row pointer
    // dangling.
    const QString number = r->callNumber;
    const SearchActions a = m_container.read(searchActionsProvider);
    if (a.placeCall)
        a.placeCall(number);
}

} // namespace kivo::shell
