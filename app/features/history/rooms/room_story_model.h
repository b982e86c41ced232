#pragma once
// The room story for QML: the room of `roomId` from the server, its voices, lanes, controls and
// talk shares, over the story's controller and the one recording engine.
#include "room_story_controller.h"

#include "core/state/view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kivo::history {

class RoomStoryModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QStringList parts READ parts NOTIFY changed)
    Q_PROPERTY(int partIndex READ partIndex NOTIFY changed)
    Q_PROPERTY(bool hasPart READ hasPart NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(double position READ position NOTIFY changed) // ms, -1 when none
    Q_PROPERTY(double length READ length NOTIFY changed)     // ms
    Q_PROPERTY(QString rateText READ rateText NOTIFY changed) // empty: no rate button
    Q_PROPERTY(bool talk READ talk NOTIFY changed)
    Q_PROPERTY(int layeredCount READ layeredCount NOTIFY changed)
    Q_PROPERTY(bool skipSilence READ skipSilence NOTIFY changed)
    Q_PROPERTY(bool reduceNoise READ reduceNoise NOTIFY changed)
    Q_PROPERTY(bool everyoneHeard READ everyoneHeard NOTIFY changed)
    Q_PROPERTY(QVariantList voices READ voices NOTIFY changed)
    Q_PROPERTY(QVariantList shares READ shares NOTIFY changed)
    Q_PROPERTY(QString silenceText READ silenceText NOTIFY changed)
    // The engine holds the chosen part.
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    // The chosen recording's id (its transcript's), empty without one.
    Q_PROPERTY(QString recordingId READ recordingId NOTIFY changed)
    // The conversation page's title and time line for the chosen part.
    Q_PROPERTY(QString conversationTitle READ conversationTitle NOTIFY changed)
    Q_PROPERTY(QString partWhen READ partWhen NOTIFY changed)
public:
    // QML makes it with the app's container; tests and the gallery hand their own.
    using ViewModel::ViewModel;
    ~RoomStoryModel() override;

    QString roomId() const { return m_roomId; }
    void setRoomId(const QString& id);

    bool shown() const;
    QStringList parts() const;
    int partIndex() const;
    bool hasPart() const;
    bool playing() const;
    bool loading() const;
    double position() const;
    double length() const;
    QString rateText() const;
    bool talk() const;
    int layeredCount() const;
    bool skipSilence() const;
    bool reduceNoise() const;
    bool everyoneHeard() const;
    QVariantList voices() const;
    QVariantList shares() const;
    QString silenceText() const;
    bool loaded() const;
    QString recordingId() const;
    QString conversationTitle() const;
    QString partWhen() const;

    Q_INVOKABLE void playPause();
    Q_INVOKABLE void skip(double deltaMs);
    Q_INVOKABLE void seekTo(double ms);
    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE void only(const QString& id);
    Q_INVOKABLE void hearEveryone();
    Q_INVOKABLE void setSkipSilence(bool on);
    Q_INVOKABLE void setReduceNoise(bool on);
    Q_INVOKABLE void choosePart(int index);
    Q_INVOKABLE void dragTo(double ms);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE void nextTurn(const QString& id);
    Q_INVOKABLE void cycleRate();
    Q_INVOKABLE bool key(int qtKey, const QString& text);
    // Opens the chosen part at `ms` (below 0: where it stands) and plays when asked.
    Q_INVOKABLE void playFrom(double ms, bool autoplay);

Q_SIGNALS:
    void roomIdChanged();
    void changed();

private:
    void reload();

    QString m_roomId;
    std::unique_ptr<RoomStoryController> m_story;
    state::Subscription m_room, m_directory;
};

} // namespace kivo::history
