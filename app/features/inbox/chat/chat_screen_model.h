#pragma once
// The state of one open conversation for the chat screen: it loads the newest page (again on
// the server's inbox events), older pages as the user scrolls up, windows around a message or a
// day and their newer pages, sends messages, marks the conversation read while the user looks
// at it, and hands the rows to the list. The view only lays out and reports its scroll position.
#include "chat_data.h"
#include "chat_header_facts.h"
#include "chat_search_model.h"
#include "features/inbox/colleague_map.h"
#include "chat_sends.h"
#include "chat_source.h"
#include "chat_texts.h"
#include "chat_timeline.h"
#include "chat_timeline_model.h"
#include "core/state/view_model.h"
#include "core/widgets/list_state.h"

#include <QHash>
#include <QJSValue>
#include <QVariantMap>
#include <QObject>
#include <QSet>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>


namespace kivo::inbox {

// Beyond this distance from the newest end, the button back to the latest messages shows.
inline constexpr qreal jumpDownDistance = 600;
// Pages load when the view comes this close to an end of what is loaded.
inline constexpr qreal pageAheadDistance = 800;
// Within this distance of the newest end the view counts as at the bottom.
inline constexpr qreal bottomSlack = 8;
// How long a message that a jump went to stays lit.
inline constexpr std::chrono::milliseconds highlightTime{1600};

class ChatScreenModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY conversationChanged)
    Q_PROPERTY(QString title READ title NOTIFY conversationChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY conversationChanged)
    Q_PROPERTY(QString avatarUser READ avatarUser NOTIFY conversationChanged)
    Q_PROPERTY(QString avatarColorKey READ avatarColorKey NOTIFY conversationChanged)
    // A direct chat's colleague: their picture version and presence ("" for no mark).
    Q_PROPERTY(int avatarVersion READ avatarVersion NOTIFY conversationChanged)
    Q_PROPERTY(QString presence READ presence NOTIFY conversationChanged)
    // What the header's Call button dials; "" hides it.
    Q_PROPERTY(QString callNumber READ callNumber NOTIFY conversationChanged)
    Q_PROPERTY(bool sms READ sms NOTIFY conversationChanged)
    Q_PROPERTY(ChatTimelineModel* rows READ rows CONSTANT)
    Q_PROPERTY(ChatSearchModel* search READ search CONSTANT)
    // The messages: Failed when none could be loaded (`problem` says why); a later failure keeps
    // them, with `problem` beside.
    Q_PROPERTY(kivo::widgets::ListState listState READ listState NOTIFY changed)
    Q_PROPERTY(bool moreOlder READ moreOlder NOTIFY changed)
    Q_PROPERTY(bool jumpDown READ jumpDown NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    // Why the newest messages cannot be loaded (the failure's message), "" while they can; what
    // was shown stays meanwhile, and `retry` asks again.
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    // The message the view keeps still (its row identity), -1 for none.
    Q_PROPERTY(qint64 anchorKey READ anchorKey NOTIFY changed)
    // A jump holds the view on the message it went to: arriving rows do not move it.
    Q_PROPERTY(bool anchorHeld READ anchorHeld NOTIFY changed)
    // Set by the view: the window is shown, not minimised and focused.
    Q_PROPERTY(bool viewing READ viewing WRITE setViewing NOTIFY viewingChanged)
    // The conversation's stored draft ("" without one): the composer's text when it opens, and
    // again whenever it changes (merged from the server, or written by another screen).
    Q_PROPERTY(QString draft READ draft NOTIFY draftChanged)
public:
    explicit ChatScreenModel(QObject* parent = nullptr);
    explicit ChatScreenModel(state::Container* container, QObject* parent = nullptr);
    ~ChatScreenModel() override;

    QString conversationId() const { return m_id; }
    void setConversationId(const QString& id);
    QString title() const;
    QString subtitle() const;
    QString avatarUser() const { return m_header.avatarUser; }
    QString avatarColorKey() const { return chatAvatarColorKey(m_conversation); }
    int avatarVersion() const { return int(m_header.version); }
    QString presence() const { return m_header.presence; }
    QString callNumber() const { return m_header.callNumber; }
    bool sms() const { return m_conversation.isSms(); }
    // While the server cannot be reached, that (its words); else the latest load's failure.
    QString problem() const { return m_serverProblem.isEmpty() ? m_problem : m_serverProblem; }
    ChatTimelineModel* rows() { return &m_rows; }
    ChatSearchModel* search() { return m_search; }
    widgets::ListState listState() const
    {
        return widgets::listStateOf(m_timeline.hasList(), !problem().isEmpty(), m_rows.rowCount() == 0);
    }
    bool moreOlder() const { return m_timeline.hasOlder(); }
    bool jumpDown() const { return m_jumpDown; }
    bool sending() const { return m_sending; }
    qint64 anchorKey() const;
    bool anchorHeld() const { return m_timeline.anchorHeld(); }
    bool viewing() const { return m_viewing; }
    QString draft() const { return m_draft; }
    void setViewing(bool viewing);
    const ChatTimeline& timeline() const { return m_timeline; }

    // The view's scroll position: its distances from the newest and the oldest end, and
    // whether the user is moving it.
    Q_INVOKABLE void scrolled(qreal fromNewest, qreal fromOldest, bool byUser);
    // Sends the trimmed text; the new row's key, its bubble hidden until `land`, or 0 when
    // nothing was sent (blank, or a send in flight).
    Q_INVOKABLE qint64 send(const QString& text);
    // The sent message's flight has landed (or could not start): its bubble shows.
    Q_INVOKABLE void land(qint64 key);
    Q_INVOKABLE void toLatest();
    // Loads the newest messages again after a failure ("Try again").
    Q_INVOKABLE void retry();
    // Closes the conversation in the Inbox: nothing is selected any more.
    Q_INVOKABLE void close();
    // Calls the person behind the conversation (callNumber).
    Q_INVOKABLE void call();
    // The "Seen by" sheet of a message: {readers, notSeen}, each [{name, username, version, when}].
    Q_INVOKABLE QVariantMap seenBy(qint64 messageId) const;
    // How far the messages' times stand revealed (0..56) after a sideways drag over the list
    // moved by `dx` pixels (rightwards positive) from `offset`.
    Q_INVOKABLE qreal revealAfter(qreal offset, qreal dx, bool rightToLeft) const;
    // Loads the window around a message (`around` > 0) or the local day starting at `at`; the
    // search closes and the message shown is lit for a moment.
    Q_INVOKABLE void jump(qint64 around, const QDateTime& at = {});
    // Lights a message (by id) for a moment, as a jump does.
    Q_INVOKABLE void light(qint64 messageId);
    // The days from `from` up to `to` that hold messages, for the day picker: `done` is called
    // with an array of day numbers, or null when the server cannot tell.
    Q_INVOKABLE void dayMarks(const QDateTime& from, const QDateTime& to, const QJSValue& done);
    void dayMarks(const QDateTime& from, const QDateTime& to, std::function<void(std::optional<QSet<qint64>>)> done);

    // The composer's rules, for the view's key handlers.
    Q_INVOKABLE bool enterSends(bool enter, bool shift, bool composing) const;
    Q_INVOKABLE QString strayCharacter(const QString& text, bool composerFocused, bool searchOpen,
                                       bool commandHeld) const;
    Q_INVOKABLE QString limitText(const QString& text) const;
    Q_INVOKABLE bool canSend(const QString& text) const;
    Q_INVOKABLE int maxLength() const;
    // The composer now holds `text`: kept as the conversation's draft.
    Q_INVOKABLE void writeDraft(const QString& text);
    // Whether a changed draft replaces the composer's text: not while the user types in it.
    Q_INVOKABLE bool takesDraft(bool composerFocused, const QString& composerText) const;
    // Written to the debug log, so window tests know where typed keys go.
    Q_INVOKABLE void composerFocused() const;

Q_SIGNALS:
    void conversationChanged();
    void changed();
    void viewingChanged();
    void draftChanged();
    // A send, a search or a jump failed: the server's message, for an error toast.
    void failed(const QString& text);
    // A send failed (after `failed`): the message is shown as not delivered, and its text goes
    // back into a blank composer.
    void unsent(const QString& text);
    // The view should put this row between the header and the composer (it is lit).
    void jumped(qint64 key);

private:
    std::shared_ptr<ChatSource> client() const;
    QString me() const;
    void followConversation();
    void followDirectory();
    void updateHeader();
    void loadLatest();
    // One page beyond the newest; `failed` also runs when nothing can be asked.
    void askPage(const api::ChatPageQuery& query,
                 std::function<void(const QList<ChatMessage>&, const api::ChatPage&)> arrived,
                 std::function<void()> failed);
    void loadOlder();
    void loadNewer();
    void markReadIfViewing();
    void rebuild();
    void readDraft();
    void followSends(const QList<OutgoingText>& sends);

    // The container whose open chat this screen names, while it still exists.
    QPointer<state::Container> m_openIn;
    QString m_id;
    ChatConversation m_conversation;
    ColleagueMap m_colleagues;
    ChatHeaderFacts m_header;
    QString m_problem;
    QString m_serverProblem; // the server cannot be reached: why
    ChatTimeline m_timeline;
    ChatTimelineModel m_rows;
    quint64 m_latestGeneration = 0;
    int m_inboxCount = -1, m_connectedCount = -1;
    bool m_jumpDown = false;
    bool m_sending = false;
    bool m_viewing = false;
    bool m_atBottom = true;
    bool m_readPending = false;
    ChatSearchModel* m_search = nullptr;
    std::optional<qint64> m_highlight; // a message id
    std::shared_ptr<state::Timer> m_highlightTimer;
    // Rows (by key) whose bubble waits for its flight to land.
    QSet<qint64> m_flying;
    QString m_draft;
    // The sends of this conversation shown here, and how far each has got.
    QHash<qint64, OutgoingText::Stage> m_taken;
};

} // namespace kivo::inbox
