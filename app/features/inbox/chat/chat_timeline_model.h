#pragma once
// The chat screen's rows for a bottom-to-top list: the newest row first. Changes are applied as
// inserts, removals and data changes, never as a reset, so the list keeps what the user is
// reading in place when pages or new messages arrive.
#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kivo::inbox {

struct ChatRowView {
    qint64 key = 0;   // the row's identity: a sent message keeps its local one
    bool time = false; // a time row, else a message row
    qint64 messageId = 0;
    qint64 at = 0;
    QString text;      // the body, or the time row's heading (translated)
    QString sender;    // user name
    QString senderName; // the name to show
    QString clock;     // the message's time, digits localised
    QString status;    // under the user's newest message; empty: none
    bool statusOpensSeen = false;
    bool mine = false, firstOfRun = false, lastOfRun = false, lastOwn = false;
    bool inbound = false;
    // In a group, someone else's message: a slot for the sender's picture, the name above the
    // run's first bubble and the picture beside its last (username "" for one from outside).
    bool avatarSlot = false, nameShown = false, avatarShown = false;
    QString avatarUser;
    qint64 avatarVersion = 0;
    bool rtl = false;  // the body's own direction
    bool hidden = false; // a sent message whose flight is still on its way
    bool highlighted = false;
    bool operator==(const ChatRowView&) const = default;
};

class ChatTimelineModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ChatScreenModel")
public:
    enum Role {
        KeyRole = Qt::UserRole + 1, TimeRole, MessageIdRole, AtRole, TextRole, SenderRole, SenderNameRole,
        ClockRole, StatusRole, StatusOpensSeenRole, MineRole, FirstOfRunRole, LastOfRunRole, LastOwnRole,
        InboundRole, RtlRole, HiddenRole, HighlightedRole, AvatarSlotRole, NameShownRole, AvatarShownRole,
        AvatarUserRole, AvatarVersionRole
    };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // `rows` newest first.
    void apply(const QList<ChatRowView>& rows);
    const QList<ChatRowView>& rows() const { return m_rows; }
    // The index of the row with this identity, or -1.
    Q_INVOKABLE int indexOfKey(qint64 key) const;
    Q_INVOKABLE int indexOfMessage(qint64 messageId) const;

private:
    QList<ChatRowView> m_rows;
};

} // namespace kivo::inbox
