#pragma once
// The Calls section for QML: one row per entry of the list (a call, a group of repeated calls,
// a room), its states, the filter menu's options with their counts, and the rows' actions.
#include "core/state/view_model.h"
#include "features/history/caller_target.h"
#include "recents_list.h"
#include "features/history/rooms/room_rows.h"

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <memory>

namespace kivo::history {

class RecentsModel : public QAbstractListModel, public state::ContainerLink {
    Q_OBJECT
    QML_ELEMENT
    // Empty: no calls; NoMatch: no matching calls.
    Q_PROPERTY(kivo::widgets::ListState listState READ listState NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasCalls READ hasCalls NOTIFY changed)
    Q_PROPERTY(bool narrowed READ narrowed NOTIFY changed)
    Q_PROPERTY(bool moreToLoad READ moreToLoad NOTIFY changed)
    // The call id the caller pane shows: that row is drawn selected.
    Q_PROPERTY(QString selectedCallId READ selectedCallId NOTIFY changed)
public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        TitleRole,
        NamedRole,
        MissedRole,
        SubtitleRole,
        InProgressRole,
        TimeRole,
        IconRole,
        IconSizeRole,
        TagLabelRole,
        TagColorRole,
        RecordedRole,
        AiRole,
        VoicemailRole,
        NumberRole,
        CallIdRole,
        RoomRecordedRole,
        LiveRole,
        RoomLineRole,
        FacesRole,
        MessageRole,
        CallableRole,
        PlayableRole,
    };

    explicit RecentsModel(QObject* parent = nullptr);
    explicit RecentsModel(state::Container* container, QObject* parent = nullptr);
    ~RecentsModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    widgets::ListState listState() const;
    QString errorText() const;
    bool hasCalls() const;
    bool narrowed() const;
    bool moreToLoad() const;
    QString selectedCallId() const { return m_selected; }

    Q_INVOKABLE void loadMore();
    // The view's end, `roomBelow` pixels below its bottom edge (RecentsList::showEnd).
    Q_INVOKABLE void showEnd(qreal roomBelow);
    // The first row in the view (for the log: a page that arrives never moves it).
    Q_INVOKABLE void showTop(int row);
    Q_INVOKABLE void reload();
    Q_INVOKABLE void callBack(int row);
    // A group opens its caller; a single call its details; a room its caller pane entry.
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void copyNumber(int row);
    // The voicemail the caller left during the row's call, in the Inbox.
    Q_INVOKABLE void openVoicemail(int row);
    // The row menu: [{label (translated), action}], in order; `run` carries out an action.
    Q_INVOKABLE QVariantList menu(int row) const;
    Q_INVOKABLE QString menuTitle(int row) const;
    Q_INVOKABLE void run(int row, const QString& action);
    // The filter menu's groups: [[{label, icon, selected, count, subtitle, filter, key}]]; a
    // number's option carries its colorIndex (-1: none).
    Q_INVOKABLE QVariantList filterGroups() const;
    // The menu's share bar: [{count, colorIndex (-1: none), faded}]; empty: no bar.
    Q_INVOKABLE QVariantList numberShares() const;
    Q_INVOKABLE void choose(int filter, const QString& numberKey);
    // The row's call for the recording player, null without one.
    Q_INVOKABLE QVariant recordingCall(int row) const;

    // The row's "Message": a chat with the colleague of its number, else an SMS to the number
    // (asking first which channel when there are several: smsChannelAsked).
    Q_INVOKABLE void message(int row);
    // An SMS to the number from the channel picked.
    Q_INVOKABLE void textFrom(const QString& number, const QString& channel);
    // A room row's call button: joins the live room, else asks the view to offer its people
    // to call again (callAgainAsked). Signed out it does nothing.
    Q_INVOKABLE void roomAction(int row);

Q_SIGNALS:
    void changed();
    // The row menu's "Play recording": the view opens the recording sheet.
    void recordingRequested(const QVariant& call, const QString& title);
    // An action failed: the failure's message, for a plain toast.
    void failed(const QString& text);
    // What an action came to otherwise, translated, with the toast's kind ({}).
    void toast(const QString& text, const QVariantMap& kind);
    // The view offers the people of that ended room to call again (CallAgainModel).
    void callAgainAsked(const QString& roomId);
    // The number can be texted from several channels: [{label, icon, value (the channel id)}].
    void smsChannelAsked(const QString& number, const QVariantList& channels);

private:
    void rebuilt();
    const RecentsEntry* entry(int row) const;
    const api::CallRecord* firstCall(int row) const;
    QString nameOf(int row) const;
    QList<RoomFace> facesOf(const RecentsEntry& room) const;
    // The room row's title: its people's names, "Conference" while nobody is known.
    QString roomTitleOfRow(const RecentsEntry& room) const;
    bool live(const QString& roomId) const;
    // The username of the colleague whose extension the number is, if any.
    QString colleagueOf(const QString& number) const;
    bool canSendSms() const;
    void text(int row);
    void toastFailure(const QString& failure);
    void followRooms();

    std::unique_ptr<RecentsList> m_list;
    // The rows as the view knows them, by key: a rebuild tells it only what came, went or
    // changed, so the rows it shows stay where they are.
    QStringList m_keys;
    int m_top = -1;
    QString m_selected;
    // The rooms whose rows know nobody from their calls follow the room itself.
    std::map<QString, state::Subscription> m_roomPeople;
};

} // namespace kivo::history
