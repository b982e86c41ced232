/*
 * Exposes the chat rows to QML and turns each new list into the smallest set of model signals it
 * can. apply() matches rows by key in three passes: it removes rows that are gone, checks that the
 * remaining ones kept their order, then walks the new list, updating matches and inserting the
 * rest. Each pass relies on the one before it. The keys must therefore be unique within a list and
 * stable between calls.
 */
#include "chat_timeline_model.h"

#include <QHash>

namespace kivo::inbox {

int ChatTimelineModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChatTimelineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ChatRowView& r = m_rows[index.row()];
    switch (role) {
    case KeyRole: return r.key;
    case TimeRole: return r.time;
    case MessageIdRole: return r.messageId;
    case AtRole: return r.at;
    case TextRole: return r.text;
    case SenderRole: return r.sender;
    case SenderNameRole: return r.senderName;
    case ClockRole: return r.clock;
    case StatusRole: return r.status;
    case StatusOpensSeenRole: return r.statusOpensSeen;
    case MineRole: return r.mine;
    case FirstOfRunRole: return r.firstOfRun;
    case LastOfRunRole: return r.lastOfRun;
    case LastOwnRole: return r.lastOwn;
    case InboundRole: return r.inbound;
    case RtlRole: return r.rtl;
    case HiddenRole: return r.hidden;
    case HighlightedRole: return r.highlighted;
    case AvatarSlotRole: return r.avatarSlot;
    case NameShownRole: return r.nameShown;
    case AvatarShownRole: return r.avatarShown;
    case AvatarUserRole: return r.avatarUser;
    case AvatarVersionRole: return r.avatarVersion;
    }
    return {};
}

// QML delegates bind to these names. A new role needs an entry here, a value in the enum and a
// case in data().
QHash<int, QByteArray> ChatTimelineModel::roleNames() const
{
    return {{KeyRole, "rowKey"}, {TimeRole, "isTime"}, {MessageIdRole, "messageId"}, {AtRole, "at"},
        {TextRole, "text"}, {SenderRole, "sender"}, {SenderNameRole, "senderName"}, {ClockRole, "clock"},
        {StatusRole, "status"}, {StatusOpensSeenRole, "statusOpensSeen"}, {MineRole, "mine"},
        {FirstOfRunRole, "firstOfRun"}, {LastOfRunRole, "lastOfRun"}, {LastOwnRole, "lastOwn"},
        {InboundRole, "inbound"}, {RtlRole, "rtl"}, {HiddenRole, "hidden"}, {HighlightedRole, "highlighted"},
        {AvatarSlotRole, "avatarSlot"}, {NameShownRole, "nameShown"}, {AvatarShownRole, "avatarShown"},
        {AvatarUserRole, "avatarUser"}, {AvatarVersionRole, "avatarVersion"}};
}

// Example: with keys 5, 4, 3 shown and 6, 5, 3 wanted, row 1 (key 4) is removed, 5 and 3 pass the
// order check, and 6 is inserted at row 0. Rows 5 and 3 are never removed, so a view can keep its
// place on them.
void ChatTimelineModel::apply(const QList<ChatRowView>& rows)
{
    QHash<qint64, qsizetype> wanted;
    wanted.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        wanted.insert(rows[i].key, i);

    // Removals, from the end so the indexes before stay valid.
    for (qsizetype i = m_rows.size() - 1; i >= 0;) {
        if (wanted.contains(m_rows[i].key)) {
            --i;
            continue;
        }
        // Widens the removal to the whole neighbouring run of unwanted rows, so that one signal
        // covers them.
        qsizetype first = i;
        while (first > 0 && !wanted.contains(m_rows[first - 1].key))
            --first;
        beginRemoveRows({}, int(first), int(i));
        m_rows.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }

    // What stayed must keep its order; a row that moved (a sent message overtaken by one that
    // arrived first) is rare enough to lay the list out again.
    qsizetype last = -1;
    for (const ChatRowView& r : std::as_const(m_rows)) {
        // The key is certain to be found, since the removals left only wanted rows.
        const qsizetype at = wanted.value(r.key);
        if (at < last) {
            beginResetModel();
            m_rows = rows;
            endResetModel();
            return;
        }
        last = at;
    }

    for (qsizetype j = 0; j < rows.size();) {
        if (j < m_rows.size() && m_rows[j].key == rows[j].key) {
            // Comparing every field avoids signalling rows that did not change.
            if (!(m_rows[j] == rows[j])) {
                m_rows[j] = rows[j];
                const QModelIndex at = index(int(j));
                Q_EMIT dataChanged(at, at);
            }
            ++j;
            continue;
        }
        // Collects new rows up to the one already shown at j. The order check ensures that row
        // still lies ahead; when no shown rows are left, the run reaches the end of the list.
        qsizetype end = j;
        while (end < rows.size() && (j >= m_rows.size() || rows[end].key != m_rows[j].key))
            ++end;
        beginInsertRows({}, int(j), int(end - 1));
        // Making room once for the whole run shifts the later rows once instead of once per new
        // row.
        m_rows.insert(j, end - j, ChatRowView{});
        for (qsizetype k = j; k < end; ++k)
            m_rows[k] = rows[k];
        endInsertRows();
        j = end;
    }
}

int ChatTimelineModel::indexOfKey(qint64 key) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key == key)
            return int(i);
    }
    return -1;
}

int ChatTimelineModel::indexOfMessage(qint64 messageId) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // Time rows are skipped, so the messageId they carry cannot match.
        if (!m_rows[i].time && m_rows[i].messageId == messageId)
            return int(i);
    }
    return -1;
}

} // namespace kivo::inbox
