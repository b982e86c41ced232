/*
 * Builds the caller page from one target: open() resets the view state, watch() subscribes to the
 * data behind it, and rebuild() reads those sources afresh and derives the lists, the strip and
 * the history rows. Searches that need older calls, for a focused call or a month's marks, run as
 * chains: loadOlder() parks a waiter, rebuild() releases it once no page is loading, and the
 * waiter then asks again or stops. callerPageLoads bounds these chains.
 */
#include "caller_page_model.h"

#include "core/recording/recording_rules.h"
#include "features/history/call_facts.h"
#include "features/history/caller_actions.h"
#include "caller_entries.h"
#include "core/recording/recording_call.h"
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/l10n/app_language.h"
#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/preference_providers.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "core/state/clock.h"
#include "core/widgets/presence_text.h"
#include "features/calls/place_call.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlEngine>

namespace kivo::history {

using namespace Qt::StringLiterals;

namespace {

// Copies the settled value out, or gives nullopt when there is none, which is the form the entry
// and identity rules take for data that is not there yet.
template <class T>
std::optional<T> settledOf(const state::AsyncValue<T>& v)
{
    return v.settled() ? std::optional<T>(*v.settled()) : std::nullopt;
}

void copyText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace

CallerPageModel::CallerPageModel(QObject* parent)
    : CallerPageModel(state::Container::app(), parent)
{
}

CallerPageModel::CallerPageModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
    , m_rows(std::make_unique<CallerHistoryRows>())
    , m_fill([this] { return m_showingHistory && m_more && !m_loadingPage && m_fill.endNear(); }, [this] { loadMore(); })
{
}

CallerPageModel::~CallerPageModel()
{
    *m_alive = false;
}

QVariant CallerPageModel::target() const
{
    return m_target ? QVariant::fromValue(*m_target) : QVariant();
}

// A value that is no CallerTarget falls back on the target requested through callerPagesProvider.
// With neither, the current target stays.
void CallerPageModel::setTarget(const QVariant& target)
{
    if (target.canConvert<CallerTarget>())
        return open(target.value<CallerTarget>());
    if (!m_container)
        return;
    if (const std::optional<CallerTarget> requested = m_container->read(callerPagesProvider).target)
        open(*requested);
}

void CallerPageModel::open(const QString& number, const QString& name, bool named, const QString& focusCallId)
{
    // No call record comes along here, so a focused call is known only by its id and focused()
    // stays empty until a loaded page contains it.
    CallerTarget t{std::nullopt, number, name, named, std::nullopt, std::nullopt};
    if (!focusCallId.isEmpty())
        t.callId = focusCallId;
    open(t);
}

void CallerPageModel::open(const CallerTarget& target)
{
    m_target = target;
    m_openRecent.clear();
    m_openHistory.clear();
    m_showingHistory = false;
    m_tab = 0;
    Q_EMIT inputChanged();
    Q_EMIT viewChanged();
    watch();
    rebuild();
}

void CallerPageModel::watch()
{
    // Drops the former number's subscriptions, which would otherwise go on rebuilding this page.
    // The room subscriptions are made again by watchRooms() during the next rebuild.
    m_subs.clear();
    m_roomSubs.clear();
    if (!m_container || !m_target)
        return;
    // The listener ignores the value it is given, because rebuild() reads each source itself. The
    // language is watched too, since the texts are translated while rebuilding.
    auto again = [this](const auto&) { rebuild(); };
    m_subs.push_back(m_container->listen(data::callerHistoryProvider(m_target->number), again));
    m_subs.push_back(m_container->listen(data::directoryProvider, again));
    m_subs.push_back(m_container->listen(data::phoneCodesProvider, again));
    m_subs.push_back(m_container->listen(data::voicemailProvider, again));
    m_subs.push_back(m_container->listen(session::sessionProfileProvider, again));
    m_subs.push_back(m_container->listen(l10n::languageProvider, again));
}

QDateTime CallerPageModel::now() const
{
    return m_container ? m_container->read(state::clockProvider)->now() : QDateTime::currentDateTime();
}

// The pointer leads into m_loaded or m_target, so it must not be kept across a rebuild() or
// open(), which replace them. A loaded record is preferred to the copy that came with the target.
const api::CallRecord* CallerPageModel::listed(const QString& id) const
{
    for (const api::CallRecord& c : m_loaded) {
        if (c.id == id)
            return &c;
    }
    if (m_target && m_target->call && m_target->call->id == id)
        return &*m_target->call;
    return nullptr;
}

// Returns a copy, so the result outlives a change of m_loaded. It is empty both without a focused
// call and while that call's record is still unknown.
std::optional<api::CallRecord> CallerPageModel::focused() const
{
    if (!m_target || !m_target->callId)
        return std::nullopt;
    if (const api::CallRecord* c = listed(*m_target->callId))
        return *c;
    return std::nullopt;
}

// The order matters: m_loaded is filled before focused() searches it, m_calls before the rooms are
// watched and the lists made, and m_days before the strip and the rows. The signal, the filler and
// the waiters come last, when they can see the finished state.
void CallerPageModel::rebuild()
{
    if (!m_container || !m_target)
        return;
    const data::HistoryValue history = m_container->read(data::callerHistoryProvider(m_target->number));
    const api::HistoryPage* page = history.settled();
    m_loaded = page ? page->calls : QList<api::CallRecord>{};
    m_more = page && page->nextOffset.has_value();
    m_loadingPage = page && page->loading;
    m_calls = page ? callerCalls(m_loaded, m_more, m_target->number, focused()) : QList<api::CallRecord>{};
    m_days = callerDays(m_calls);

    const auto directory = m_container->read(data::directoryProvider);
    std::optional<QList<api::Colleague>> people;
    if (const api::DirectoryResult* d = directory.settled())
        people = d->people;
    const call_ui::Texting texting = m_container->read(call_ui::textingProvider);
    m_id = callerIdentity(m_target->number, m_target->name, m_target->named, people,
        settledOf(m_container->read(data::phoneCodesProvider)), texting.canSendSms(),
        [](const api::Colleague& c) { return widgets::presenceText(widgets::Presence(int(c.presence)), c.lastSeenAt); });

    // Older pages are fetched until this number's calls turn up: until then the page is loading,
    // or failed when a fetch did.
    const bool stillLooking = m_calls.isEmpty() && (history.isLoading() || m_loadingPage || history.hasError());
    // If the settled page holds only other numbers' calls and the next page is loading, m_calls is
    // empty but stillLooking is true. The first argument is then false, so the list is not taken
    // for a finished, empty one.
    m_listState = widgets::listStateOf((page || !m_calls.isEmpty()) && !stillLooking, history.hasError(), m_calls.isEmpty());

    EntryContext context;
    const session::SessionProfile session = m_container->read(session::sessionProfileProvider);
    if (const api::PhoneProfile* profile = session.profile())
        context.profile = *profile;
    context.voicemail = settledOf(m_container->read(data::voicemailProvider));
    context.directory = people.value_or(QList<api::Colleague>{});
    context.now = now();
    const std::optional<api::CallRecord> focus = focused();
    context.focusId = focus ? focus->id : QString();

    // Subscribes before entryOf reads the rooms, so a room that settles later rebuilds its entry
    // with the participants' names.
    watchRooms();
    // A call with a room id becomes a conference entry, which has no open part, so the open set
    // matters only to plain calls.
    auto entryOf = [&](const api::CallRecord& call, bool dated, const QSet<QString>& open) {
        if (call.roomId)
            return roomEntry(call, settledOf(m_container->read(data::roomProvider(*call.roomId))), context, dated);
        return callEntry(call, context, dated, open.contains(call.id));
    };
    m_recent.clear();
    for (const api::CallRecord& call : recentSelection(m_calls, focus))
        m_recent << entryOf(call, true, m_openRecent);
    m_recordings.clear();
    for (const api::CallRecord& call : m_calls) {
        // A call with a voicemail belongs here even without a playable recording. The entries
        // share m_openRecent with the recent list, so opening a call in one opens it in the other.
        if (recording::hasPlayableRecording(call) || voicemailOfCall(call, context.voicemail))
            m_recordings << entryOf(call, true, m_openRecent);
    }

    const QDate today = context.now.date();
    m_stripDays = activityStrip(m_days, today);
    // Bar heights are relative to the busiest day, so the whole strip must be known before the
    // first bar is made.
    const int tallest = tallestDay(m_stripDays);
    m_strip.clear();
    for (const StripDay& d : m_stripDays)
        m_strip << QVariantMap{{u"calls"_s, d.calls}, {u"missed"_s, d.missed}, {u"height"_s, barHeight(d, tallest)},
            {u"day"_s, QDateTime(d.date, QTime(0, 0)).toMSecsSinceEpoch()}};
    m_stripMarks.clear();
    const bool persian = l10n::currentLanguage == l10n::AppLanguage::fa;
    // Days 0, 7, 14 and 21 are read from m_stripDays without a bounds check, so activityStrip()
    // must return at least 22 days. Day 27 is labelled "Today" without a lookup.
    for (const int i : {0, 7, 14, 21, 27})
        m_stripMarks << QVariantMap{{u"day"_s, i},
            {u"text"_s, i == 27 ? l10n::tr(u"Today"_s) : stripMark(m_stripDays[i].date, persian)}};

    QList<HistoryRow> rows;
    for (const CallerDay& day : m_days) {
        rows << HistoryRow{u"day:"_s + day.day.toString(Qt::ISODate), day.day,
            l10n::localDigits(l10n::tr(l10n::dayHeading(QDateTime(day.day, QTime(0, 0)), context.now))).toUpper(), {}};
        // With three calls in a day, i = 0 is first and i = 2 is last; a day's only call is both.
        // Conferences use the "call:" key too, so rowOfCall() finds them by call id.
        for (qsizetype i = 0; i < day.calls.size(); ++i) {
            const api::CallRecord& call = day.calls[i];
            rows << HistoryRow{u"call:"_s + call.id, day.day, {}, entryOf(call, false, m_openHistory), i == 0,
                i == day.calls.size() - 1};
        }
    }
    // Must come before set(), while rowCount() still gives the old count. Opening or closing an
    // entry leaves the count alone and skips this.
    if (rows.size() != m_rows->rowCount())
        m_fill.rowsChanged();
    m_rows->set(std::move(rows));
    Q_EMIT changed();
    m_fill.fill();

    // The waiters are moved out before they run, because one may call loadOlder() and push a new
    // waiter. Doing that to the vector being walked would invalidate the loop.
    if (!m_loadingPage && !m_pageWaiters.empty()) {
        auto waiters = std::move(m_pageWaiters);
        m_pageWaiters.clear();
        for (auto& w : waiters)
            w();
    }
}

void CallerPageModel::watchRooms()
{
    // The map lookup keeps one subscription per room, although this runs on each rebuild and
    // several calls may share a room.
    for (const api::CallRecord& call : m_calls) {
        if (call.roomId && !m_roomSubs.count(*call.roomId))
            m_roomSubs.emplace(*call.roomId,
                m_container->listen(data::roomProvider(*call.roomId), [this](const auto&) { rebuild(); }));
    }
}

QString CallerPageModel::message() const
{
    switch (m_id.message) {
    case MessageAction::chat:
        return u"chat"_s;
    case MessageAction::sms:
        return u"sms"_s;
    case MessageAction::none:
        break;
    }
    return {};
}

QString CallerPageModel::shownNumber() const
{
    // A left-to-right run that keeps its order inside Persian text.
    return m_target ? QChar(0x2066) + l10n::localDigits(m_target->number) + QChar(0x2069) : QString();
}

void CallerPageModel::setTab(int tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    Q_EMIT viewChanged();
}

void CallerPageModel::call()
{
    if (!m_container || !m_target)
        return;
    // With a listed call, the redial reuses the line and caller ID of the first one. Without any,
    // the bare number is dialled.
    if (!m_calls.isEmpty())
        callBack(*m_container, m_calls.first());
    else
        calls::placeCall(*m_container, m_target->number);
}

void CallerPageModel::copyNumber()
{
    if (!m_target)
        return;
    copyText(m_target->number);
    Q_EMIT toast(l10n::tr(u"Number copied"_s), {});
}

void CallerPageModel::editBeforeCalling()
{
    if (m_container && m_target)
        calls::editBeforeCalling(*m_container, m_target->number);
}

call_ui::Texting::Done CallerPageModel::leaveOrToast()
{
    // The answer may arrive after the page is gone, so the callback holds m_alive weakly and does
    // nothing once it has expired. An empty error means success and closes the page.
    return [this, alive = std::weak_ptr<bool>(m_alive)](const QString& error) {
        if (alive.expired())
            return;
        if (error.isEmpty())
            Q_EMIT leaveRequested();
        else
            Q_EMIT failed(l10n::tr(error));
    };
}

void CallerPageModel::sendMessage()
{
    if (!m_container || !m_target || m_id.message == MessageAction::none)
        return;
    // callerIdentity() sets chat only together with a colleague, which is why m_id.colleague can
    // be dereferenced unchecked.
    if (m_id.message == MessageAction::chat)
        return m_container->read(call_ui::textingProvider).messageColleague(m_id.colleague->username, leaveOrToast());
    // The number is copied into the callback, so the question about the channel names the number
    // it was asked for even if the target has changed meanwhile.
    const QString number = m_target->number;
    call_ui::startSms(*m_container, number, [this, alive = std::weak_ptr<bool>(m_alive), number](const QVariantList& choices) {
        if (!alive.expired())
            Q_EMIT smsChannelAsked(number, choices);
    }, leaveOrToast());
}

void CallerPageModel::textFrom(const QString& number, const QString& channel)
{
    if (m_container)
        call_ui::textFrom(*m_container, number, channel, leaveOrToast());
}

void CallerPageModel::showHistory(bool shown)
{
    if (shown == m_showingHistory)
        return;
    m_showingHistory = shown;
    Q_EMIT viewChanged();
    // The filler's condition requires m_showingHistory, so showing the history can make a page
    // wanted that was not wanted before.
    m_fill.fill();
}

void CallerPageModel::openHistory()
{
    showHistory(true);
    if (m_target && m_target->callId)
        seekFocus(callerPageLoads);
}

// Starts with a rebuild so that m_loaded, m_more and the rows are current, then either reveals the
// focused call or fetches one older page and comes back with one load fewer. With loadsLeft at 2,
// at most two more pages are fetched.
void CallerPageModel::seekFocus(int loadsLeft)
{
    rebuild();
    if (!m_container || !m_target || !m_target->callId || !m_showingHistory)
        return;
    const data::HistoryValue history = m_container->read(data::callerHistoryProvider(m_target->number));
    if (!history.settled())
        return;
    const QString id = *m_target->callId;
    const bool loaded = std::any_of(m_loaded.begin(), m_loaded.end(), [&](const auto& c) { return c.id == id; });
    const std::optional<api::CallRecord> focus = focused();
    // The search is over when the call is loaded, when no older page exists, or when the loaded
    // pages already reach past the call's place. m_loaded is tested, not focused(), because the
    // target may carry a record that no page has brought yet.
    const bool reached = loaded || !m_more || (focus && reachedPast(m_loaded, m_more, *focus));
    if (!reached && loadsLeft > 0) {
        loadOlder([this, alive = std::weak_ptr<bool>(m_alive), loadsLeft](bool grew) {
            // A page that added no calls ends the search, so a fetch that brings nothing cannot
            // repeat.
            if (!alive.expired() && grew)
                seekFocus(loadsLeft - 1);
        });
        return;
    }
    if (const int row = m_rows->rowOfCall(id); row >= 0)
        Q_EMIT revealRequested(row, 0.35, true);
}

// Calls `done` with whether m_loaded grew: from 50 to 80 gives true, still 50 gives false. Without
// a container or target it answers false at once.
void CallerPageModel::loadOlder(std::function<void(bool)> done)
{
    if (!m_container || !m_target)
        return done(false);
    const qsizetype before = m_loaded.size();
    // Waits for the page on its way, if one is, else for the one asked for now.
    m_pageWaiters.push_back([this, before, done] { done(m_loaded.size() > before); });
    if (m_loadingPage)
        return;
    // The rebuild on completion is what releases the waiter, so the answer does not depend on the
    // history listener firing.
    m_container->notifier(data::callerHistoryProvider(m_target->number)).loadMore([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            rebuild();
    });
}

void CallerPageModel::toDay(qint64 dayMs)
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(dayMs).date();
    showHistory(true);
    // A strip day without calls has no heading row, so the view goes to the nearest day that has
    // one, or stays put when no day is listed.
    int row = m_rows->rowOfDay(day);
    if (row < 0) {
        if (const std::optional<QDate> nearest = nearestDay(m_rows->days(), day))
            row = m_rows->rowOfDay(*nearest);
    }
    if (row >= 0)
        Q_EMIT revealRequested(row, 0, false);
}

void CallerPageModel::loadMore()
{
    if (m_container && m_target)
        m_container->notifier(data::callerHistoryProvider(m_target->number)).loadMore();
}

void CallerPageModel::showEnd(qreal roomBelow)
{
    m_fill.showEnd(roomBelow);
}

void CallerPageModel::toggle(const QString& callId, bool history)
{
    QSet<QString>& open = history ? m_openHistory : m_openRecent;
    // remove() returns false if the id was not in the set, which then means the entry was closed
    // and has to be opened.
    if (!open.remove(callId))
        open.insert(callId);
    rebuild();
}

void CallerPageModel::copyCallId(const QString& callId)
{
    copyText(callId);
    Q_EMIT toast(l10n::tr(u"Call ID copied"_s), {});
}

void CallerPageModel::showRecording(const QString& callId)
{
    const api::CallRecord* call = listed(callId);
    if (call && recording::hasPlayableRecording(*call))
        Q_EMIT recordingRequested(recording::recordingCallValue(*call), name());
}

void CallerPageModel::openVoicemail(const QString& voicemailId)
{
    if (!m_container || voicemailId.isEmpty())
        return;
    Q_EMIT leaveRequested();
    m_container->read(callerActionsProvider).openVoicemail(voicemailId);
}

void CallerPageModel::openRoom(const QString& callId)
{
    const api::CallRecord* call = listed(callId);
    if (!m_container || !call || !call->roomId)
        return;
    const QVariantMap entry = roomEntry(*call, settledOf(m_container->read(data::roomProvider(*call->roomId))), {}, true);
    m_container->read(callerActionsProvider).openRoom(*call->roomId, call->id, entry.value(u"title"_s).toString());
}

void CallerPageModel::openConversation(const QString& callId)
{
    if (const api::CallRecord* call = listed(callId))
        Q_EMIT conversationRequested(entryRecord(*call));
}

QString CallerPageModel::stripLabel(int day) const
{
    // Also covers the time before the first rebuild, when the strip is empty and no index is
    // valid.
    if (day < 0 || day >= m_stripDays.size())
        return {};
    return l10n::localDigits(stripDayLabel(m_stripDays[day], now()));
}

int CallerPageModel::stripDayAt(double x, double width, bool rightToLeft) const
{
    // The namespace is needed: the bare name would find this method first and call itself without
    // end.
    return history::stripDayAt(x, width, rightToLeft);
}

void CallerPageModel::monthMarks(const QDateTime& start, const QJSValue& done)
{
    monthMarksAfter(start.date(), callerPageLoads, std::make_shared<QJSValue>(done));
}

void CallerPageModel::monthMarksAfter(QDate first, int loadsLeft, std::shared_ptr<QJSValue> done)
{
    // Null tells the script that the marks could not be determined, while an empty list means
    // there are none. Without an engine or a callable `done`, nothing is called.
    auto answer = [this, done](const QVariant& marks) {
        QJSEngine* engine = qjsEngine(this);
        if (engine && done->isCallable())
            done->call({marks.isNull() ? QJSValue(QJSValue::NullValue) : engine->toScriptValue(marks)});
    };
    if (!m_container || !m_target)
        return answer({});
    const data::HistoryValue history = m_container->read(data::callerHistoryProvider(m_target->number));
    if (!history.settled() || loadsLeft == 0)
        return answer({});
    // Pages run from new to old, so a call before `first` shows that the month is complete. For 1
    // March, a call of 28 February is enough, but one of 1 March is not, as earlier calls of that
    // day may still be to come.
    const bool reached = !m_more
        || std::any_of(m_loaded.begin(), m_loaded.end(), [&](const auto& c) { return c.startedAt.toLocalTime().date() < first; });
    if (reached) {
        QVariantList marks;
        for (const qint64 day : callerDayMarks(m_loaded, m_target->number))
            marks << day;
        return answer(marks);
    }
    loadOlder([this, alive = std::weak_ptr<bool>(m_alive), first, loadsLeft, done, answer](bool grew) {
        if (alive.expired())
            return;
        // Asking again after a page that added nothing could go on without progress, so the answer
        // is null.
        if (!grew)
            return answer({});
        monthMarksAfter(first, loadsLeft - 1, done);
    });
}

} // namespace kivo::history
