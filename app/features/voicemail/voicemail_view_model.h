#pragma once
// The voicemail list and the feedback list for their views: what the list area shows, the
// day-grouped rows with each voice card's texts and playback, and what the cards' actions do.
// One model serves both lists (`kind`), since their cards and rules differ only in the details.
//
//   VoiceListModel { id: list; kind: "voicemail" }
//   Repeater { model: list.rows }   // {row: "day", label} or {row: "card", index, title, ...}
//   list.play(index); list.toggleHeard(index); list.remove(index)
#include "voice_card.h"
#include "voicemail_view_actions.h"
#include "inbox_view_state.h"

#include "core/state/container.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace kivo::inbox {

class VoiceListModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "voicemail" or "feedback".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    // "loading", "error", "empty", "noMatch" or "list".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The list shows only the voicemail left during a call ("Show all" ends that).
    Q_PROPERTY(bool focused READ focused NOTIFY changed)
    // The engine's failure to play one of this list's clips, shown above the list.
    Q_PROPERTY(QString clipError READ clipError NOTIFY playbackChanged)
    // The row of the found item, -1 without one, and its offset from the top of the list.
    Q_PROPERTY(int foundRow READ foundRow NOTIFY changed)
    Q_PROPERTY(QString foundId READ foundId NOTIFY changed)
    Q_PROPERTY(double foundOffset READ foundOffset NOTIFY changed)
public:
    explicit VoiceListModel(QObject* parent = nullptr);
    VoiceListModel(state::Container* container, QObject* parent = nullptr);
    ~VoiceListModel() override;

    QString kind() const { return m_feedback ? QStringLiteral("feedback") : QStringLiteral("voicemail"); }
    void setKind(const QString& kind);
    QString status() const { return m_status; }
    QString errorText() const { return m_error; }
    QVariantList rows() const { return m_rows; }
    bool focused() const { return m_focused; }
    QString clipError() const;
    int foundRow() const { return m_foundRow; }
    QString foundId() const { return m_foundId; }
    double foundOffset() const { return m_foundOffset; }

    // A card's playback: {playing, loading, progress, mine}.
    Q_INVOKABLE QVariantMap playback(const QString& clipId) const;
    // The item's clip as the recording player and sheet take it.
    Q_INVOKABLE QVariant record(const QString& id) const;
    // Card actions, by the item's id.
    Q_INVOKABLE void play(const QString& id);
    Q_INVOKABLE void toggleHeard(const QString& id);
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE void callBack(const QString& id);
    // Puts the share id on the clipboard; the view shows the toast.
    Q_INVOKABLE void copyId(const QString& id);
    Q_INVOKABLE void showAll();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void flashDone();

Q_SIGNALS:
    void kindChanged();
    void changed();
    void playbackChanged();
    // An action failed with the server's message while this list lived.
    void failed(const QString& message);

private:
    struct Item;
    void follow();
    void refresh();
    void started(const QString& clipId);
    const Item* item(const QString& id) const;
    VoiceClip clipOf(const Item& item) const;
    ActionHooks hooks();

    state::Container* m_container = nullptr;
    bool m_feedback = false;
    std::vector<state::Subscription> m_subs;
    std::unique_ptr<ClipStartWatch> m_starts;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<Item> m_items;
    QVariantList m_rows;
    QString m_status = QStringLiteral("loading");
    QString m_error;
    bool m_focused = false;
    int m_foundRow = -1;
    QString m_foundId;
    double m_foundOffset = 0;
};

} // namespace kivo::inbox
