#pragma once
// The room page for QML: the room of `roomId` as the server keeps it (its title, status line,
// faces and people) and joining it while it is live (calling its people again once it ended is
// CallAgainModel's, shared with the Calls rows).
#include "core/api/room.h"
#include "core/state/view_model.h"
#include "core/widgets/list_state.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kivo::history {

class RoomPageModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    // The title the opener knows, shown until the room has loaded with other people.
    Q_PROPERTY(QString givenTitle MEMBER m_givenTitle NOTIFY changed)
    // Rows once the room has loaded (its people and recordings); never Empty.
    Q_PROPERTY(kivo::widgets::ListState listState READ listState NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    // [{name, number, you}]: the others in the server's order, then the user when present.
    Q_PROPERTY(QVariantList faces READ faces NOTIFY changed)
    // [{name, subtitle, number, you}] in the server's order, the user included.
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)
    // The first other person's shown name, for the backdrop's tint; empty without others.
    Q_PROPERTY(QString tintName READ tintName NOTIFY changed)
    // The signed-in user's face.
    Q_PROPERTY(QString youName READ youName NOTIFY changed)
    Q_PROPERTY(QString youUsername READ youUsername NOTIFY changed)
    Q_PROPERTY(int youVersion READ youVersion NOTIFY changed)
public:
    explicit RoomPageModel(QObject* parent = nullptr);
    RoomPageModel(state::Container* container, QObject* parent = nullptr);
    ~RoomPageModel() override;

    QString roomId() const { return m_roomId; }
    void setRoomId(const QString& id);
    widgets::ListState listState() const;
    QString title() const;
    QString statusLine() const;
    bool live() const;
    QVariantList faces() const;
    QVariantList people() const;
    QString tintName() const;
    QString youName() const;
    QString youUsername() const;
    int youVersion() const;

    // Opens a person's caller page (never the user's own row).
    Q_INVOKABLE void openPerson(int index);
    Q_INVOKABLE void join();

Q_SIGNALS:
    void roomIdChanged();
    void changed();
    // An action failed: the failure's message, for a plain toast.
    void failed(const QString& text);
    // What an action came to otherwise, translated, with the toast's kind ({}).
    void toast(const QString& text, const QVariantMap& kind);

private:
    std::optional<api::Room> room() const;
    QString nameOf(const api::RoomParticipant& p) const;

    QString m_roomId;
    QString m_givenTitle;
    state::Subscription m_room;
};

// The call-again sheet's words for QML: its title and button from the picked names.
class CallAgainRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // `roomTitle` of the names, or "Pick who to call" with nobody picked.
    Q_INVOKABLE QString title(const QStringList& names) const;
    Q_INVOKABLE QString button(const QStringList& names) const;
};

} // namespace kivo::history
