#pragma once
// One dial pad's state and rules: editing the number from the keys, the window and the
// clipboard; recalling dialled numbers; looking up a pasted or typed call ID (after a typing
// pause, once per ID); the suggestion chips; and the call button's states and action. The view
// only lays out and forwards presses.
#include "core/state/clock.h"
#include "core/state/view_model.h"
#include "dial_source.h"

#include <QHash>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <memory>

namespace kivo::calls {

// The keypad's sounds (the app's interface sounds; tests put recorders in their place).
struct PadSounds {
    std::function<void(const QString&)> key;
    std::function<void()> keyDelete;
};
extern const state::Provider<PadSounds> padSoundsProvider;

class DialPadModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivo::calls::DialSource* source READ source WRITE setSource NOTIFY sourceChanged)
    // The DialController of the field (its text, selection and focus).
    Q_PROPERTY(QObject* controller READ controllerObject NOTIFY sourceChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool hasText READ hasText NOTIFY textChanged)
    // Chips: {name, number, detail, rank, label, avatar: {name, username, avatarVersion, number} | null}.
    Q_PROPERTY(QVariantList matches READ matchList NOTIFY matchesChanged)
    // Changes exactly when the strip should cross-fade: emptiness or the offered numbers.
    Q_PROPERTY(QString chipsKey READ chipsKey NOTIFY matchesChanged)
    Q_PROPERTY(bool finding READ finding NOTIFY findingChanged)
    Q_PROPERTY(bool clipboardHasText READ clipboardHasText NOTIFY clipboardHasTextChanged)
    Q_PROPERTY(LineState lineState READ lineState NOTIFY readinessChanged)
    Q_PROPERTY(bool canCall READ canCall NOTIFY readinessChanged)
    Q_PROPERTY(QString callTooltip READ callTooltip NOTIFY readinessChanged)
    Q_PROPERTY(int recallIndex READ recallIndex NOTIFY recallChanged)
public:
    enum LineState { Ready, Connecting, Offline };
    Q_ENUM(LineState)

    static constexpr std::chrono::milliseconds lookupPause{600};
    // A change that adds more than this many characters at once was pasted, not typed.
    static constexpr int typedGrowth = 4;

    explicit DialPadModel(QObject* parent = nullptr);
    explicit DialPadModel(state::Container* container, QObject* parent = nullptr);
    ~DialPadModel() override;

    DialSource* source() const { return m_source; }
    void setSource(DialSource* source);
    DialController* controller() const { return m_controller.get(); }
    QObject* controllerObject() const { return m_controller.get(); }
    QString text() const { return m_controller ? m_controller->text() : QString(); }
    bool hasText() const { return !text().isEmpty(); }
    const QList<DialMatch>& matches() const { return m_matches; }
    QVariantList matchList() const;
    QString chipsKey() const;
    bool finding() const;
    bool clipboardHasText() const { return m_clipboardHasText; }
    LineState lineState() const;
    bool canCall() const;
    QString callTooltip() const;
    int recallIndex() const { return m_recall; }

    // A keypad key went down: its sound, then its character.
    Q_INVOKABLE void press(const QString& key);
    // 0 held: the "0" it typed becomes "+".
    Q_INVOKABLE void plus();
    Q_INVOKABLE void backspace();
    Q_INVOKABLE void clear();
    // A quick left swipe on the field.
    Q_INVOKABLE void swipeDelete();
    Q_INVOKABLE void paste();
    Q_INVOKABLE void fill(const QString& number);
    Q_INVOKABLE void older();
    Q_INVOKABLE void newer();
    // Enter in the field, or the call button when it can call.
    Q_INVOKABLE void callAction();
    // The call button: when no call can be placed, says why.
    Q_INVOKABLE void tapCall();

Q_SIGNALS:
    void sourceChanged();
    void textChanged();
    void matchesChanged();
    void findingChanged();
    void clipboardHasTextChanged();
    void readinessChanged();
    void recallChanged();
    // The call button was pressed with no line to call on: why, in English.
    void failed(const QString& text);
    // A wait or a warning, in English, with the toast's kind for KivoKit.showToast ({busy: true}
    // or {warning: true}).
    void toast(const QString& text, const QVariantMap& kind);
    // The field should take the keyboard focus and then leave the cursor at the end.
    void focusWanted();

private:
    void append(const QString& characters);
    void setNumber(const QString& text);
    void show(int index);
    void setRecall(int index);
    void onTextChanged();
    void refreshMatches();
    void lookup(const QString& callId);
    void applyLookup(const CallLookup& answer);
    void cancelPending();
    void playKey(const QString& key);
    void playDelete();

    QPointer<DialSource> m_source;
    std::shared_ptr<DialController> m_controller;
    std::shared_ptr<state::Clock> m_clock;
    std::shared_ptr<state::Timer> m_pending;
    QMetaObject::Connection m_inputConnection;
    QList<DialMatch> m_matches;
    int m_recall = -1;
    QString m_own;
    bool m_clipboardHasText = false;
    QString m_previous;
    QString m_finding;
    QHash<QString, CallLookup> m_cache;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kivo::calls
