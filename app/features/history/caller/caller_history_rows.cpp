/*
 * Serves headings and entries as one flat list, told apart by their keys. set() takes a complete
 * new list, keeps the leading rows whose keys agree, swaps the tail, and then rebuilds the key
 * index behind rowOfDay() and rowOfCall().
 */
#include "caller_history_rows.h"

#include <QDateTime>

namespace kivo::history {

int CallerHistoryRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CallerHistoryRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const HistoryRow& r = m_rows[index.row()];
    switch (role) {
    case KindRole:
        return r.key.startsWith(u"day:") ? QVariant(QStringLiteral("day")) : r.entry.value(QStringLiteral("kind"));
    case HeadingRole:
        return r.heading;
    case DayRole:
        return QDateTime(r.day, QTime(0, 0)).toMSecsSinceEpoch();
    case EntryRole:
        return r.entry;
    case FirstRole:
        return r.first;
    case LastRole:
        return r.last;
    }
    return {};
}

QHash<int, QByteArray> CallerHistoryRows::roleNames() const
{
    return {{KindRole, "kind"}, {HeadingRole, "heading"}, {DayRole, "day"}, {EntryRole, "entry"}, {FirstRole, "first"},
        {LastRole, "last"}};
}

void CallerHistoryRows::set(QList<HistoryRow> rows)
{
    // The rows both lists begin with stay; the rest are replaced.
    qsizetype same = 0;
    // Old keys A, B, C against new A, B, D, E give same = 2: row 2 is removed, then rows 2 and 3
    // are inserted.
    while (same < m_rows.size() && same < rows.size() && m_rows[same].key == rows[same].key)
        ++same;
    if (same < m_rows.size()) {
        beginRemoveRows({}, int(same), int(m_rows.size() - 1));
        m_rows.resize(same);
        endRemoveRows();
    }
    // Equal keys do not mean equal content: an entry may have been opened, or older calls may have
    // taken over its `last` mark. The kept rows are therefore overwritten and announced below.
    for (qsizetype i = 0; i < same; ++i)
        m_rows[i] = rows[i];
    if (same < rows.size()) {
        beginInsertRows({}, int(same), int(rows.size() - 1));
        for (qsizetype i = same; i < rows.size(); ++i)
            m_rows.append(rows[i]);
        endInsertRows();
    }
    if (same > 0)
        Q_EMIT dataChanged(index(0), index(int(same - 1)));
    m_index.clear();
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_index.insert(m_rows[i].key, int(i));
}

QList<QDate> CallerHistoryRows::days() const
{
    QList<QDate> out;
    for (const HistoryRow& r : m_rows) {
        // Only heading rows carry a heading text, so each day is taken from its heading and not
        // again from its entries.
        if (!r.heading.isEmpty())
            out << r.day;
    }
    return out;
}

} // namespace kivo::history
