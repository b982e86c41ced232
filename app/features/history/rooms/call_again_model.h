#pragma once
// "Call everyone again" for QML, the one exchange that both a room row of the Calls list and
// the room page run: the room is fetched afresh, its people are offered in a sheet (everyone
// picked), and the picked ones are rung through a room the server answers with, whose call
// the engine then expects. Answers that come once the view has gone are dropped with it.
//
//   CallAgainModel { onOffered: sheet => showSheet(sheet); onToast: text => showToast(text) }
//   model.offer(roomId) ... model.ring(pickedNumbers)
#include "core/api/room.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kivo::history {

class CallAgainModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    // QML makes it with the app's container; tests and the gallery hand their own.
    using ViewModel::ViewModel;

    // Fetches the room and answers with offered, or failed with the failure. Signed out it
    // does nothing.
    Q_INVOKABLE void offer(const QString& roomId);
    // Rings the picked numbers of the room last offered, in the candidates' order.
    Q_INVOKABLE void ring(const QStringList& numbers);

    // The sheet's world for a room: {roomId, lastTime, candidates: [{name, number, subtitle}],
    // you: {name, username, version}}, digits localised.
    QVariantMap sheetOf(const api::Room& room) const;

Q_SIGNALS:
    void offered(const QVariantMap& sheet);
    // An action failed: the failure's message, for a plain toast.
    void failed(const QString& text);
    // What an action came to otherwise, translated, with the toast's kind ({}).
    void toast(const QString& text, const QVariantMap& kind);

private:
    std::optional<api::Room> m_room;
};

} // namespace kivo::history
