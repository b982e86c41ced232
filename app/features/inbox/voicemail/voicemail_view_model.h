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
#include "features/inbox/inbox_view_state.h"

#include "core/state/view_model.h"
#include "core/widgets/list_state.h"

#include <QJSValue>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

namespace kivo::inbox {

class VoiceListModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // "voicemail" or "feedback".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    // NoMatch: voicemail the filters hide (the feedback list has none: a box with nothing is Empty).
    Q_PROPERTY(kivo::widgets::ListState listState READ listState NOTIFY changed)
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
    widgets::ListState listState() const { return m_listState; }
    QString errorText() const { return m_error; }
    QVariantList rows() const { return m_rows; }
    bool focused() const { return m_focused; }
    QString clipError() const;
    int foundRow() const { return m_foundRow; }
    QString foundId() const { return m_foundId; }
    double foundOffset() const { return m_foundOffset; }

    // A card's playback: {playing, loading, progress, mine}.
    Q_INVOKABLE QVariantMap playback(const QString& clipId) const;
    // A card's actions, each {action, label (translated), icon, destructive, noFullSwipe, color}:
    // {menu, leading, trailing}; `color` is "" where the view's tint belongs. `run` carries one out.
    Q_INVOKABLE QVariantMap actions(const QString& id) const;
    Q_INVOKABLE void run(const QString& id, const QString& action);
    // An SMS to the voicemail's caller from the channel picked (after smsChannelAsked).
    Q_INVOKABLE void textFrom(const QString& id, const QString& channel);
    // Fetches the list again and calls `done` once it is back (the voicemail list as the Inbox
    // reloads it, the feedback recordings on their own).
    Q_INVOKABLE void reload(const QJSValue& done);
    void reload(std::function<void()> done);
    // The row (as in `rows`) the list should bring into view for the found item, and the
    // height of each row, for the list's scroll towards it.
    Q_INVOKABLE double rowHeight(int row) const;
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
    void failed(const QString& text);
    // What an action came to otherwise (English), with the toast's kind for KivoKit.showToast ({}).
    void toast(const QString& text, const QVariantMap& kind);
    // The card's recording in the full player.
    void fullSizeAsked(const QString& id);
    // The caller can be texted from several channels: [{label, icon, value (the channel id)}].
    void smsChannelAsked(const QString& id, const QVariantList& channels);

private:
    struct Item;
    void follow();
    void refresh();
    void started(const QString& clipId);
    void message(const Item& item);
    QVariantList listenersOf(const Item& item) const;
    const Item* item(const QString& id) const;
    VoiceClip clipOf(const Item& item) const;
    ActionHooks hooks();

    bool m_feedback = false;
    std::vector<state::Subscription> m_subs;
    std::unique_ptr<ClipStartWatch> m_starts;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<Item> m_items;
    QVariantList m_rows;
    widgets::ListState m_listState = widgets::ListState::Loading;
    QString m_error;
    bool m_focused = false;
    int m_foundRow = -1;
    QString m_foundId;
    double m_foundOffset = 0;
};

} // namespace kivo::inbox
