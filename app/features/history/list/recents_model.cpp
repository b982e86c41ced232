/*
 * Presents the call list's snapshot to the view as rows and carries out what the user does with a
 * row. When the list rebuilds, the model compares row keys, announces only the rows that differ,
 * and then has the kept rows read again. Row contents are not stored here: they are worked out
 * from the snapshot when a role is asked for. Actions go from a row number to its entry and on to
 * its newest call, which stands for the whole row. Without a container there is no list, and the
 * model stays empty.
 */
#include "recents_model.h"

#include "core/recording/recording_rules.h"
#include "features/history/caller_actions.h"
#include "features/history/caller_target.h"
#include "features/history/history_log.h"
#include "features/history/rooms/room_rules.h"
#include "core/recording/recording_call.h"
#include "core/l10n/digits.h"
#include "core/l10n/translation.h"
#include "core/data/data_providers.h"
#include "features/history/rooms/room_rules.h"
#include "features/calls/callable.h"
#include "features/calls/place_call.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kivo::history {

namespace {

// A plain function with one parameter, so that it can be handed to the row helpers as their
// translator.
QString translated(const QString& english) { return l10n::tr(english); }

// Indexed by RecentsEntry::Kind, so the order must match that enum.
const char* const kindNames[] = {"call", "group", "room"};

// How one kind of call looks in the filter menu; the label stays in English here and is translated
// when the menu is built.
struct FilterLook {
    CallFilter filter;
    const char* label;
    const char* icon;
};
// The order here is the order of the entries in the menu.
const FilterLook filterLooks[] = {{CallFilter::all, "All calls", "call-all"}, {CallFilter::missed, "Missed", "call-missed"},
    {CallFilter::incoming, "Incoming", "call-incoming"}, {CallFilter::outgoing, "Outgoing", "call-outgoing"},
    {CallFilter::recorded, "Recorded", "microphone"}};

} // namespace

RecentsModel::RecentsModel(QObject* parent)
    : RecentsModel(state::Container::app(), parent)
{
}

RecentsModel::RecentsModel(state::Container* container, QObject* parent)
    : QAbstractListModel(parent)
    , ContainerLink(container)
{
    // With no container m_list stays null, which the methods below check for before using it.
    if (!m_container)
        return;
    listen(callerTargetProvider, [this](const std::optional<CallerTarget>& target) {
        // Empty when nothing is open or the target names no call.
        m_selected = target && target->callId ? *target->callId : QString();
        // Both the row that was selected and the one that is now may look different, so the whole
        // range is announced.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        Q_EMIT changed();
    });
    // The list runs its callback while it is still being constructed, when m_list is not yet set.
    // That call finds no list and leaves the model empty, which is why rebuilt() is called again
    // below.
    m_list = std::make_unique<RecentsList>(*m_container, [this] { rebuilt(); });
    // A room row is live while the room is in the list of running rooms.
    listen(data::roomsProvider, [this](const auto&) { rebuilt(); });
    rebuilt();
}

RecentsModel::~RecentsModel() = default;

// Brings the view's rows from the old keys to the new ones with at most one removal and one
// insertion. The snapshot is already the new one when this runs; only m_keys still describes the
// old rows.
void RecentsModel::rebuilt()
{
    // Done first, so that rooms whose people have to be loaded are being followed by the time the
    // view reads their rows.
    followRooms();
    QStringList keys;
    if (m_list) {
        const RecentsSnapshot& s = m_list->snapshot();
        keys.reserve(s.entries.size());
        // The prefixes keep a room id and a call id from being taken for each other. A group goes
        // by its newest call: an older call joining it keeps the key and so the row, while a newer
        // one gives it a new key and the row is replaced.
        for (const RecentsEntry& e : s.entries)
            keys << (e.kind == RecentsEntry::room ? QStringLiteral("r:") + e.roomId
                                                  : QStringLiteral("c:") + s.calls[e.calls.front()].call.id);
    }
    // A page that arrives adds rows at the end; a new call, a filter or a merge changes rows
    // elsewhere. Only the rows between the unchanged head and tail are replaced: a reset would
    // send the view back to its top.
    const qsizetype shared = std::min(m_keys.size(), keys.size());
    // For old keys A B C D and new keys A X D, the head is 1 (A) and the tail is 1 (D). Rows 1 to
    // 2 are removed and row 1 is inserted.
    qsizetype head = 0;
    while (head < shared && m_keys[head] == keys[head])
        ++head;
    // The tail may use only what the head left over, so that no row is counted twice. For two
    // equal lists the head takes everything, the tail stays 0, and nothing is removed or inserted.
    qsizetype tail = 0;
    while (tail < shared - head && m_keys[m_keys.size() - 1 - tail] == keys[keys.size() - 1 - tail])
        ++tail;
    if (m_keys.size() - tail > head) {
        // Qt takes the last row as inclusive, hence the -1. m_keys must change between the begin
        // and end calls, because rowCount() is read from it.
        beginRemoveRows({}, int(head), int(m_keys.size() - tail - 1));
        m_keys.remove(head, m_keys.size() - tail - head);
        endRemoveRows();
    }
    if (keys.size() - tail > head) {
        // The head is unchanged by the removal, so it is still the right place to insert.
        beginInsertRows({}, int(head), int(keys.size() - tail - 1));
        m_keys = keys;
        endInsertRows();
    }
    m_keys = keys;
    // What the kept rows show may have changed too (a group that grew, a name now known).
    if (!m_keys.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_keys.size()) - 1));
    Q_EMIT changed();
}

// Keeps a subscription for the rooms whose calls give no numbers, since their faces come from the
// room's own data, which may arrive later. Rooms with numbers need none.
void RecentsModel::followRooms()
{
    if (!m_list)
        return;
    const RecentsSnapshot& s = m_list->snapshot();
    std::map<QString, state::Subscription> kept;
    for (const RecentsEntry& e : s.entries) {
        if (e.kind != RecentsEntry::room || kept.count(e.roomId) || !roomFacts(s.calls, e).numbers.isEmpty())
            continue;
        state::Subscription sub;
        // A subscription already held is moved over instead of being made anew, so a rebuild does
        // not drop and reopen it.
        if (auto it = m_roomPeople.find(e.roomId); it != m_roomPeople.end())
            sub = std::move(it->second);
        else
            sub = m_container->listen(data::roomProvider(e.roomId), [this](const auto&) {
                // The callback does not look up which row the room stands in now, since rows can
                // move; it has all of them read again.
                if (rowCount() > 0)
                    Q_EMIT dataChanged(index(0), index(rowCount() - 1));
            });
        kept.emplace(e.roomId, std::move(sub));
    }
    // Whatever was not moved into `kept` belongs to rooms no longer shown, or to rooms that have
    // numbers by now, and is dropped here.
    m_roomPeople = std::move(kept);
}

// The numbers from the calls come first. The room itself is read only when there are none, which
// is the same condition followRooms() uses to subscribe, so the two must stay in step.
QList<RoomFace> RecentsModel::facesOf(const RecentsEntry& room) const
{
    const RoomFacts facts = roomFacts(m_list->snapshot().calls, room);
    std::optional<api::Room> loaded;
    if (facts.numbers.isEmpty()) {
        const auto value = m_container->read(data::roomProvider(room.roomId));
        // Copied out, because the value that `r` points into ends with this block.
        if (const api::Room* r = value.settled())
            loaded = *r;
    }
    return roomRowFaces(facts.numbers, m_list->names(), loaded ? &*loaded : nullptr, translated);
}

// Built from the same faces the row shows, so title and faces agree. Digits are left as they are;
// data() localises them for display.
QString RecentsModel::roomTitleOfRow(const RecentsEntry& room) const
{
    QStringList names;
    for (const RoomFace& f : facesOf(room))
        names << f.name;
    return roomTitle(names);
}

// Counts the announced keys, not the snapshot's entries: during rebuilt() the two can differ, and
// the view must see the count that matches the signals sent so far.
int RecentsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_list)
        return 0;
    return int(m_keys.size());
}

// Gives null for a row outside the list. The pointer leads into the snapshot, so it must not be
// kept across a rebuild.
const RecentsEntry* RecentsModel::entry(int row) const
{
    // Both sizes are checked because the snapshot is replaced before m_keys catches up; a row that
    // is still announced may have no entry any more.
    if (!m_list || row < 0 || row >= rowCount() || row >= m_list->snapshot().entries.size())
        return nullptr;
    return &m_list->snapshot().entries[row];
}

// An entry's calls run from newest to oldest, so the front is the newest. It is the call that
// callbacks, menus and details use for a row of several calls.
const api::CallRecord* RecentsModel::firstCall(int row) const
{
    const RecentsEntry* e = entry(row);
    return e ? &m_list->snapshot().calls[e->calls.front()].call : nullptr;
}

// When the result equals the number, the row counts as having no name; several callers make that
// comparison.
QString RecentsModel::nameOf(int row) const
{
    const api::CallRecord* call = firstCall(row);
    return call ? rowName(*call, m_list->names()[call->number], translated) : QString();
}

// An invalid index has row -1, for which entry() gives null, so the result is an empty value.
QVariant RecentsModel::data(const QModelIndex& index, int role) const
{
    const RecentsEntry* e = entry(index.row());
    if (!e)
        return {};
    const RecentsSnapshot& s = m_list->snapshot();
    const api::CallRecord& first = s.calls[e->calls.front()].call;
    QList<api::CallRecord> calls;
    // Copying the records of a long group costs time, so it is done for the listed roles only. A
    // new role that reads `calls` must be added here, or it will find the list empty.
    if (role == MissedRole || role == SubtitleRole || role == InProgressRole || role == TagLabelRole
        || role == TagColorRole || role == VoicemailRole) {
        for (const qsizetype i : e->calls)
            calls.append(s.calls[i].call);
    }
    switch (role) {
    case KindRole:
        return QString::fromLatin1(kindNames[e->kind]);
    case TitleRole: {
        if (e->kind == RecentsEntry::room)
            return l10n::localDigits(roomTitleOfRow(*e));
        const QString name = nameOf(index.row());
        // A group of three calls gets " (3)" after its name. The count is kept apart from the name
        // until the end, because the comparison with the number below would fail with it attached.
        const QString count = e->kind == RecentsEntry::group ? QStringLiteral(" (%1)").arg(e->calls.size()) : QString();
        // A caller known only by a word of the phone system's ("Anonymous") reads in the language.
        return (name == first.number ? l10n::shownNumber(name) : l10n::localDigits(name)) + l10n::localDigits(count);
    }
    case NamedRole:
        return nameOf(index.row()) != first.number;
    case MissedRole:
        return rowMissed(calls);
    case SubtitleRole:
        return l10n::localDigits(callLine(calls, m_list->context(), translated).text);
    case InProgressRole:
        return first.active;
    case TimeRole:
        // Measured against the moment of reading, so the text moves on only when the view asks
        // again.
        return l10n::localDigits(l10n::tr(whenText(first.startedAt, QDateTime::currentDateTime())));
    case IconRole:
        return directionIconName(directionIcon(first));
    case IconSizeRole:
        return directionIconSize(first);
    case TagLabelRole:
    case TagColorRole: {
        const std::optional<calls::LineTag> tag = callLine(calls, m_list->context(), translated).tag;
        // Without a tag the label is an empty string and the colour -1, so both roles keep their
        // usual types.
        if (!tag)
            return role == TagLabelRole ? QVariant(QString()) : QVariant(-1);
        return role == TagLabelRole ? QVariant(l10n::localDigits(tag->label)) : QVariant(tag->colorIndex);
    }
    case RecordedRole:
        // Wider than PlayableRole: a call with AI content but no playable recording counts here
        // too.
        return recording::hasPlayableRecording(first) || !first.ai.isEmpty();
    case AiRole:
        return first.ai;
    case VoicemailRole:
        return callLine(calls, m_list->context(), translated).voicemail.has_value();
    case NumberRole:
        return first.number;
    case CallIdRole:
        return first.id;
    case RoomRecordedRole:
        return e->kind == RecentsEntry::room && roomFacts(s.calls, *e).recorded;
    case LiveRole:
        return e->kind == RecentsEntry::room && live(e->roomId);
    case RoomLineRole:
        if (e->kind != RecentsEntry::room)
            return QString();
        // The length runs from the oldest start to the latest end, so overlapping calls are not
        // added up. Calls from 10:00 to 10:05 and from 10:03 to 10:20 give 20 minutes.
        return l10n::localDigits(roomRowLine(live(e->roomId), roomFacts(s.calls, *e).length, translated));
    case CallableRole:
        // A room does not depend on its newest call's number, because callBack() sends rooms to
        // their own action.
        return e->kind == RecentsEntry::room || calls::callable(first.number);
    case PlayableRole:
        return e->kind != RecentsEntry::room && recording::hasPlayableRecording(first);
    case MessageRole:
        // Uses the same two lookups as message() and text(): a colleague to chat with, and whether
        // SMS can be sent.
        return e->kind != RecentsEntry::room && offersMessage(first, canSendSms(), !colleagueOf(first.number).isEmpty());
    case FacesRole: {
        QVariantList faces;
        if (e->kind == RecentsEntry::room) {
            for (const RoomFace& f : facesOf(*e))
                faces.append(QVariantMap{{QStringLiteral("name"), l10n::localDigits(f.name)}, {QStringLiteral("number"), f.number}});
        }
        return faces;
    }
    }
    return {};
}

// The view's delegates reach the roles by these names, so renaming one here breaks the bindings
// that use it.
QHash<int, QByteArray> RecentsModel::roleNames() const
{
    return {{KindRole, "kind"}, {TitleRole, "title"}, {NamedRole, "named"}, {MissedRole, "missed"},
        {SubtitleRole, "subtitle"}, {InProgressRole, "inProgress"}, {TimeRole, "time"}, {IconRole, "icon"},
        {IconSizeRole, "iconSize"}, {TagLabelRole, "tagLabel"}, {TagColorRole, "tagColor"}, {RecordedRole, "recorded"},
        {AiRole, "ai"}, {VoicemailRole, "voicemail"}, {NumberRole, "number"}, {CallIdRole, "callId"},
        {RoomRecordedRole, "roomRecorded"}, {LiveRole, "live"}, {RoomLineRole, "roomLine"}, {FacesRole, "faces"},
        {MessageRole, "messageable"}, {CallableRole, "callable"},
        {PlayableRole, "playable"}};
}

widgets::ListState RecentsModel::listState() const { return m_list ? m_list->snapshot().shown : widgets::ListState::Loading; }
QString RecentsModel::errorText() const { return m_list ? m_list->snapshot().error : QString(); }
bool RecentsModel::hasCalls() const { return m_list && !m_list->snapshot().calls.isEmpty(); }
bool RecentsModel::narrowed() const { return m_list && m_list->narrowed(); }
bool RecentsModel::moreToLoad() const { return m_list && m_list->snapshot().moreToLoad; }

void RecentsModel::loadMore()
{
    if (m_list)
        m_list->loadMore();
}

void RecentsModel::showTop(int row)
{
    // A negative row is turned away before the exchange and so is not remembered. The exchange
    // stores the new row and gives back the old one, so a repeated row is not logged again.
    if (row < 0 || row == std::exchange(m_top, row))
        return;
    qCDebug(historyLog) << "calls list top row" << row;
}

void RecentsModel::showEnd(qreal roomBelow)
{
    if (m_list)
        m_list->showEnd(roomBelow);
}

void RecentsModel::reload()
{
    if (m_list)
        m_list->reload();
}

void RecentsModel::callBack(int row)
{
    if (const RecentsEntry* e = entry(row); e && e->kind == RecentsEntry::room)
        return roomAction(row);
    if (const api::CallRecord* call = firstCall(row))
        history::callBack(*m_container, *call);
}

// A room opens as a room, a group opens its caller, and a single call opens its details.
void RecentsModel::open(int row)
{
    const RecentsEntry* e = entry(row);
    const api::CallRecord* call = firstCall(row);
    if (!e || !call)
        return;
    if (e->kind == RecentsEntry::room) // under the title its row shows
        return openRoom(*m_container, e->roomId, call->id, roomTitleOfRow(*e));
    const QString name = nameOf(row);
    // Passed along so that the receiver can tell a real name from a number standing in its place.
    const bool named = name != call->number;
    if (e->kind == RecentsEntry::group)
        openCaller(*m_container, call->number, name, named, *call);
    else
        showCallDetails(*m_container, *call, name, named);
}

void RecentsModel::copyNumber(int row)
{
    const api::CallRecord* call = firstCall(row);
    // The application may have no clipboard, and the row may have no call; in either case neither
    // the copy nor the message happens.
    if (QClipboard* clipboard = QGuiApplication::clipboard(); call && clipboard) {
        clipboard->setText(call->number);
        Q_EMIT toast(l10n::tr(QStringLiteral("Number copied")), {});
    }
}

void RecentsModel::openVoicemail(int row)
{
    const RecentsEntry* e = entry(row);
    // Limited to single calls, so a group or a room does nothing here.
    if (!e || e->kind != RecentsEntry::call)
        return;
    // callLine() works on a list, so the one call is wrapped in one.
    QList<api::CallRecord> calls{m_list->snapshot().calls[e->calls.front()].call};
    if (const std::optional<api::Voicemail> voicemail = callLine(calls, m_list->context(), translated).voicemail)
        m_container->read(callerActionsProvider).openVoicemail(voicemail->id);
}

QString RecentsModel::menuTitle(int row) const
{
    const api::CallRecord* call = firstCall(row);
    if (!call)
        return {};
    const QString name = nameOf(row);
    // For example "Anna · 204"; without a name the number stands alone instead of appearing twice.
    return l10n::localDigits(name == call->number ? name : name + QStringLiteral(" · ") + call->number);
}

QVariantList RecentsModel::menu(int row) const
{
    const api::CallRecord* call = firstCall(row);
    QVariantList out;
    if (!call)
        return out;
    // The label is translated for display while the action stays in English, because run()
    // compares it with English text.
    for (const QString& action : callMenuEntries(*call, canSendSms()))
        out.append(QVariantMap{{QStringLiteral("label"), l10n::tr(action)}, {QStringLiteral("action"), action}});
    return out;
}

void RecentsModel::run(int row, const QString& action)
{
    const api::CallRecord* call = firstCall(row);
    if (!call)
        return;
    // These texts must match the entries callMenuEntries() gives, letter for letter; an action not
    // listed here does nothing.
    if (action == QLatin1String("Call back"))
        callBack(row);
    else if (action == QLatin1String("Edit before calling"))
        calls::editBeforeCalling(*m_container, call->number);
    else if (action == QLatin1String("Send SMS"))
        text(row);
    else if (action == QLatin1String("Copy number"))
        copyNumber(row);
    else if (action == QLatin1String("Call details"))
        showCallDetails(*m_container, *call, nameOf(row), nameOf(row) != call->number);
    else if (action == QLatin1String("Play recording") && recording::hasPlayableRecording(*call))
        Q_EMIT recordingRequested(recording::recordingCallValue(*call), nameOf(row));
}

QVariant RecentsModel::recordingCall(int row) const
{
    const api::CallRecord* call = firstCall(row);
    // An empty value tells the caller that the row has nothing to play.
    return call && recording::hasPlayableRecording(*call) ? recording::recordingCallValue(*call) : QVariant();
}

// Builds the menu as one or two groups: the kinds of call, then the numbers if there is a choice.
// Counts cover the loaded calls only, so they can grow as pages arrive.
QVariantList RecentsModel::filterGroups() const
{
    QVariantList groups;
    if (!m_list)
        return groups;
    const RecentsSnapshot& s = m_list->snapshot();
    const std::optional<api::PhoneProfile>& profile = m_list->context().profile;
    const QList<NumberChoice> choices = numberChoices(profile);
    const std::optional<NumberChoice> chosen = choiceWithKey(choices, m_list->chosenKey());
    QVariantList kinds;
    for (const FilterLook& look : filterLooks) {
        // Counted together with the chosen number, so the figure is what picking this kind would
        // show. The entry carries that number's key as well, since choose() sets both and would
        // otherwise clear it.
        kinds.append(QVariantMap{{QStringLiteral("label"), l10n::tr(QString::fromLatin1(look.label))},
            {QStringLiteral("icon"), QString::fromLatin1(look.icon)},
            {QStringLiteral("selected"), look.filter == m_list->filter()},
            {QStringLiteral("count"), int(countCalls(s.calls, CallQuery{look.filter, chosen, {}}, profile))},
            {QStringLiteral("showZero"), true}, {QStringLiteral("filter"), int(look.filter)},
            {QStringLiteral("key"), m_list->chosenKey()}});
    }
    groups.append(QVariant(kinds));
    // With fewer than two numbers there is nothing to choose between, so the second group is left
    // out.
    if (choices.size() < 2)
        return groups;
    QVariantList numbers;
    // The reverse of the kinds above: the chosen kind stays and the number varies. The empty key
    // is what clears the number.
    numbers.append(QVariantMap{{QStringLiteral("label"), l10n::tr(QStringLiteral("All numbers"))},
        {QStringLiteral("icon"), QStringLiteral("sim-card")}, {QStringLiteral("selected"), m_list->chosenKey().isEmpty()},
        {QStringLiteral("count"), int(countCalls(s.calls, CallQuery{m_list->filter(), std::nullopt, {}}, profile))},
        {QStringLiteral("showZero"), true}, {QStringLiteral("filter"), int(m_list->filter())}, {QStringLiteral("key"), QString()}});
    for (const NumberChoice& c : choices) {
        // A colour index of -1 says that the number has no colour of its own.
        numbers.append(QVariantMap{{QStringLiteral("label"), l10n::localDigits(c.label)},
            {QStringLiteral("icon"), QStringLiteral("dot")}, {QStringLiteral("colorIndex"), numberColorIndex(profile, c).value_or(-1)},
            {QStringLiteral("selected"), m_list->chosenKey() == c.key()},
            {QStringLiteral("subtitle"), l10n::localDigits(choiceRole(profile, choices, c, translated))},
            {QStringLiteral("count"), int(countCalls(s.calls, CallQuery{m_list->filter(), c, {}}, profile))},
            {QStringLiteral("showZero"), true}, {QStringLiteral("filter"), int(m_list->filter())},
            {QStringLiteral("key"), c.key()}});
    }
    groups.append(QVariant(numbers));
    return groups;
}

// Passes on the shares worked out from the loaded calls under the current choice, with -1 where a
// share has no colour.
QVariantList RecentsModel::numberShares() const
{
    QVariantList out;
    if (!m_list)
        return out;
    for (const NumberShare& s : history::numberShares(m_list->snapshot().calls, m_list->filter(), m_list->chosenKey(),
             m_list->context().profile)) {
        out.append(QVariantMap{{QStringLiteral("count"), int(s.count)}, {QStringLiteral("colorIndex"), s.colorIndex.value_or(-1)},
            {QStringLiteral("faded"), s.faded}});
    }
    return out;
}

void RecentsModel::choose(int filter, const QString& numberKey)
{
    // The kind comes in as a plain integer, so it is checked before the cast and ignored when out
    // of range. A kind added after `recorded` would need this bound moved.
    if (m_list && filter >= 0 && filter <= int(CallFilter::recorded))
        m_list->choose(CallFilter(filter), numberKey);
}

} // namespace kivo::history
