#pragma once
// The caller page's history as a list for QML: a heading per day, then that day's entries,
// each day one card. A change keeps the rows both lists share, so the list keeps its place
// when older pages arrive below it.
#include <QAbstractListModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QVariantMap>

namespace kivo::history {

struct HistoryRow {
    QString key;   // "day:<date>" or "call:<id>"
    QDate day;
    QString heading; // a day's, translated and in upper case
    QVariantMap entry; // a call's or a room's entry
    bool first = false; // the first entry of its day's card
    bool last = false;
};

class CallerHistoryRows : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1, HeadingRole, DayRole, EntryRole, FirstRole, LastRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void set(QList<HistoryRow> rows);
    // The row of a day's heading or of a call, -1 when not listed.
    int rowOfDay(const QDate& day) const { return m_index.value(QStringLiteral("day:") + day.toString(Qt::ISODate), -1); }
    int rowOfCall(const QString& id) const { return m_index.value(QStringLiteral("call:") + id, -1); }
    QList<QDate> days() const;

private:
    QList<HistoryRow> m_rows;
    QHash<QString, int> m_index;
};

} // namespace kivo::history
