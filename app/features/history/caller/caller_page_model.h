#pragma once
// The caller page for QML: who the number is, the caller's calls from the number's history
// (paged from the server), the summary, the 28-day activity strip, the recent calls and the
// recordings of the overview, the history by day, and the page's actions. Opening the history
// with a call in focus loads older pages until that call is reached and asks the view to
// bring its row into view; while the history is shown, older pages load whenever its end is
// near.
//
//   CallerPageModel { id: page; target: pane.target }   // or open(number, name, named, callId)
//   ListView { model: page.historyRows }
#include "caller_history_rows.h"
#include "caller_identity.h"
#include "caller_page_rules.h"
#include "core/call_ui/texting.h"
#include "features/history/caller_target.h"
#include "features/history/view_fill.h"
#include "core/state/view_model.h"
#include "core/widgets/list_state.h"

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kivo::history {

// Gives up on reaching a call after this many pages.
inline constexpr int callerPageLoads = 30;

class CallerPageModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // A CallerTarget (from the pane), or empty: the page last asked for where no pane is mounted.
    Q_PROPERTY(QVariant target READ target WRITE setTarget NOTIFY inputChanged)
    Q_PROPERTY(QString number READ number NOTIFY inputChanged)
    Q_PROPERTY(QString name READ name NOTIFY inputChanged)
    Q_PROPERTY(QString focusCallId READ focusCallId NOTIFY inputChanged)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(QString avatarUsername READ avatarUsername NOTIFY changed)
    Q_PROPERTY(int avatarVersion READ avatarVersion NOTIFY changed)
    Q_PROPERTY(bool noCallerId READ noCallerId NOTIFY changed)
    Q_PROPERTY(bool serviceCode READ serviceCode NOTIFY changed)
    // "" none, "chat", "sms"
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool copyOffered READ copyOffered NOTIFY changed)
    Q_PROPERTY(QString numberLabel READ numberLabel NOTIFY changed)
    Q_PROPERTY(QString shownNumber READ shownNumber NOTIFY changed)
    Q_PROPERTY(QString codeDescription READ codeDescription NOTIFY changed)
    Q_PROPERTY(QColor washFirst READ washFirst NOTIFY changed)
    Q_PROPERTY(QColor washSecond READ washSecond NOTIFY changed)

    // Failed and Empty: no calls to show (the history failed, or holds none with this number).
    Q_PROPERTY(kivo::widgets::ListState listState READ listState NOTIFY changed)
    Q_PROPERTY(bool more READ more NOTIFY changed)
    Q_PROPERTY(bool loadingPage READ loadingPage NOTIFY changed)
    Q_PROPERTY(QVariantList recent READ recent NOTIFY changed)
    Q_PROPERTY(QVariantList recordings READ recordings NOTIFY changed)
    Q_PROPERTY(QString historyCount READ historyCount NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // 28 days, oldest first: {calls, missed, height, label}; and the marks under them: {day, text}.
    Q_PROPERTY(QVariantList strip READ strip NOTIFY changed)
    Q_PROPERTY(QVariantList stripMarks READ stripMarks NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* historyRows READ historyRows CONSTANT)

    Q_PROPERTY(bool showingHistory READ showingHistory NOTIFY viewChanged)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY viewChanged)

public:
    explicit CallerPageModel(QObject* parent = nullptr);
    explicit CallerPageModel(state::Container* container, QObject* parent = nullptr);
    ~CallerPageModel() override;

    QVariant target() const;
    void setTarget(const QVariant& target);
    // Without a pane: the number, name, flag and the id of a call in focus ("" for none), found
    // among the calls loaded for the number.
    Q_INVOKABLE void open(const QString& number, const QString& name, bool named, const QString& focusCallId = {});
    void open(const CallerTarget& target);

    QString number() const { return m_target ? m_target->number : QString(); }
    QString name() const { return m_target ? m_target->name : QString(); }
    QString focusCallId() const { return m_target && m_target->callId ? *m_target->callId : QString(); }

    QString title() const { return m_id.title; }
    QString line() const { return m_id.line; }
    QString avatarUsername() const { return m_id.colleague ? m_id.colleague->username : QString(); }
    int avatarVersion() const { return m_id.colleague ? int(m_id.colleague->avatarVersion) : 0; }
    bool noCallerId() const { return m_id.noCallerId; }
    bool serviceCode() const { return m_id.serviceCode; }
    QString message() const;
    bool copyOffered() const { return m_id.copy; }
    QString numberLabel() const { return m_id.numberLabel; }
    QString shownNumber() const;
    QString codeDescription() const { return m_id.codeDescription; }
    QColor washFirst() const { return m_id.wash.first; }
    QColor washSecond() const { return m_id.wash.second; }

    widgets::ListState listState() const { return m_listState; }
    bool more() const { return m_more; }
    bool loadingPage() const { return m_loadingPage; }
    QVariantList recent() const { return m_recent; }
    QVariantList recordings() const { return m_recordings; }
    QString historyCount() const { return callerCount(int(m_calls.size()), m_more); }
    QString summary() const { return callerSummary(m_calls, m_more); }
    QVariantList strip() const { return m_strip; }
    QVariantList stripMarks() const { return m_stripMarks; }
    QAbstractItemModel* historyRows() const { return m_rows.get(); }

    bool showingHistory() const { return m_showingHistory; }
    int tab() const { return m_tab; }
    void setTab(int tab);

    // The caller's calls as listed now, newest first (tests).
    const QList<api::CallRecord>& calls() const { return m_calls; }

    // "Call": back through the most recent call's line, else the number.
    Q_INVOKABLE void call();
    Q_INVOKABLE void copyNumber();
    Q_INVOKABLE void editBeforeCalling();
    // "Message": the chat with the colleague, else an SMS to the number (asking first which
    // channel when there are several: smsChannelAsked); the page leaves once it is under way.
    Q_INVOKABLE void sendMessage();
    // An SMS to the number from the channel picked.
    Q_INVOKABLE void textFrom(const QString& number, const QString& channel);
    Q_INVOKABLE void showHistory(bool shown);
    // Shows the history and, with a call in focus, loads older pages until it is reached, then
    // asks for its row (revealRequested).
    Q_INVOKABLE void openHistory();
    // The history at a day (the strip's or the day picker's), or at the nearest day listed.
    Q_INVOKABLE void toDay(qint64 dayMs);
    Q_INVOKABLE void loadMore();
    // Where the history view's end is, `roomBelow` pixels below its bottom edge (ViewFill).
    Q_INVOKABLE void showEnd(qreal roomBelow);
    // Opens or closes a call entry of the overview (history false) or of the history.
    Q_INVOKABLE void toggle(const QString& callId, bool history);
    Q_INVOKABLE void copyCallId(const QString& callId);
    Q_INVOKABLE void showRecording(const QString& callId);
    Q_INVOKABLE void openVoicemail(const QString& voicemailId);
    Q_INVOKABLE void openRoom(const QString& callId);
    // An entry's transcript opens as a conversation over the page (conversationRequested).
    Q_INVOKABLE void openConversation(const QString& callId);
    // The strip's label for a day (0..27): "Today · 4 calls · 1 missed".
    Q_INVOKABLE QString stripLabel(int day) const;
    // The strip's day under x of `width` (right to left: today at the left).
    Q_INVOKABLE int stripDayAt(double x, double width, bool rightToLeft) const;
    // The day picker's marks for the month from `start`: whole days since 1970-01-01 of the
    // caller's calls, after loading older pages until the month is reached; `done` gets null
    // when that cannot be told.
    Q_INVOKABLE void monthMarks(const QDateTime& start, const QJSValue& done);

Q_SIGNALS:
    void inputChanged();
    void changed();
    void viewChanged();
    // The view brings row `row` of the history into view, at `alignment` of its height (0: just
    // under the header), unless it is shown already and `stayIfShown`.
    void revealRequested(int row, double alignment, bool stayIfShown);
    // The page is to go before an action moves elsewhere: the pane closes, a page is popped.
    void leaveRequested();
    // An action failed: the failure's message, for a plain toast.
    void failed(const QString& text);
    // What an action came to otherwise, translated, with the toast's kind ({}).
    void toast(const QString& text, const QVariantMap& kind);
    // The view shows the transcript of `call` (as the recording player takes it) as a
    // conversation.
    void conversationRequested(const QVariant& call);
    // The view opens the recording sheet of `call` (as the recording player takes it), playing.
    void recordingRequested(const QVariant& call, const QString& title);
    // The number can be texted from several channels: [{label, icon, value (the channel id)}].
    void smsChannelAsked(const QString& number, const QVariantList& channels);

private:
    call_ui::Texting::Done leaveOrToast();
    void watch();
    void rebuild();
    void rebuildRows();
    void watchRooms();
    void loadOlder(std::function<void(bool)> done);
    void seekFocus(int loadsLeft);
    void monthMarksAfter(QDate first, int loadsLeft, std::shared_ptr<QJSValue> done);
    std::optional<api::CallRecord> focused() const;
    const api::CallRecord* listed(const QString& id) const;
    QDateTime now() const;

    std::optional<CallerTarget> m_target;
    std::vector<state::Subscription> m_subs;
    std::map<QString, state::Subscription> m_roomSubs;
    std::unique_ptr<CallerHistoryRows> m_rows;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    ViewFill m_fill;

    CallerIdentity m_id;
    QList<api::CallRecord> m_loaded; // the history page's calls
    QList<api::CallRecord> m_calls;  // the caller's
    QList<CallerDay> m_days;
    widgets::ListState m_listState = widgets::ListState::Loading;
    bool m_more = false;
    bool m_loadingPage = false;
    QList<StripDay> m_stripDays;
    QVariantList m_recent, m_recordings, m_strip, m_stripMarks;
    std::vector<std::function<void()>> m_pageWaiters; // loadOlder's, run once no page is loading
    QSet<QString> m_openRecent, m_openHistory;
    bool m_showingHistory = false;
    int m_tab = 0;
};

} // namespace kivo::history

Q_DECLARE_METATYPE(kivo::history::CallerTarget)
